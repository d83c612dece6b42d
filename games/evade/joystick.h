#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace vz {

// The drag control of the evade game and the camera that follows the character. The knob's place
// in its own plane is the point of the field the character heads for: its x is the field's x and
// its height on the screen the field's depth (up the screen is further in, as the layout's y
// grows downwards). The first press starts the run and brings the camera closer.
class Joystick : public Behaviour {
 public:
  Ref<GameObject> cam;
  Ref<GameObject> joystick;  // the knob that the finger drags
  float speed = 2;           // field units a second
  float cameraSmoothSpeed = 1;
  Ref<GameObject> character;
  Ref<GameObject> scriptmanager;  // the object carrying Main
  Vec3 targetPos;
  Vec3 camdistance{0, 13, -14};
  bool joystickPressed = false;

  // Where the camera comes during a run.
  static constexpr Vec3 kPlayDistance{0, 9, -8};

  void OnPointerDown();
  void OnPointerUp();
  void Update() override;
};

}  // namespace vz
