#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

// A background that drifts up and slightly to the right in a seamless loop: three stacked copies
// of one picture move together, and once the middle one has reached where the top one started,
// all three jump back to their start. Positions are the parts' transforms in reference units,
// y downwards, so "up" lowers y.
class BackgroundScroller : public Behaviour {
 public:
  // The horizontal speed follows the vertical one along this slope while moving.
  static constexpr float kSlope = 5.543f / 50;

  float startPosTopPartY = 0, startPosTopPartX = 0;
  float startPosMiddlePartY = 0, startPosMiddlePartX = 0;
  float startPosBottomPartY = 0, startPosBottomPartX = 0;
  Ref<GameObject> topPart, middlePart, bottomPart;
  float scrollingSpeedX = 1;
  float scrollingSpeedY = 1;

  void Start() override;
  void Update() override;

 private:
  // How far the parts have moved from their starts, one figure for all three rather than steps
  // added to each (whose float errors differ with the positions' magnitudes and add up), so that
  // whatever rounds the parts sees them move alike.
  double movedX_ = 0, movedY_ = 0;
};

}  // namespace vz
