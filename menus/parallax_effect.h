#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace vz {

// Moves an image against the device's tilt: the image is made `Border` larger than its parent on
// every side, and each frame its position eases towards the smoothed tilt since the start times
// `ParallaxSpeed`, never more than `Border` in either axis. On the desktop the tilt is the
// accelerometer's (the arrow keys or the mouse when the machine has no sensor).
class ParallaxEffect : public Behaviour {
 public:
  float Border = 50;
  int ParallaxLerpPower = 20;
  int ParallaxSpeed = 140;
  int DirectionLerpPower = 5;

  void Start() override;
  void Update() override;

 private:
  Vec3 _previousDir{0, 0, 0};
  Vec3 _startPosition{0, 0, 0};  // the negated reading at start: the reference tilt
};

}  // namespace vz
