/*
 * Loops three stacked pictures by offset: Start records where each part stands, and Update places
 * them all at their start plus one shared movement. Start has to run first, as the recorded
 * positions are both the base of every placement and the mark that ends a round.
 */
#include "menus/background_scroller.h"

#include "platform/engine/time.h"

namespace vz {
namespace {

void Place(const Ref<GameObject>& part, float x, float y) {
  if (!part) return;
  Vec3& position = part->transform.position;
  // Depth is kept, so the parts' drawing order along z is not disturbed.
  position = {x, y, position.z};
}

}  // namespace

void BackgroundScroller::Start() {
  if (topPart) startPosTopPartX = topPart->transform.position.x, startPosTopPartY = topPart->transform.position.y;
  if (middlePart)
    startPosMiddlePartX = middlePart->transform.position.x, startPosMiddlePartY = middlePart->transform.position.y;
  if (bottomPart)
    startPosBottomPartX = bottomPart->transform.position.x, startPosBottomPartY = bottomPart->transform.position.y;
}

void BackgroundScroller::Update() {
  if (!topPart || !middlePart || !bottomPart) return;
  // Still below the top part's start: one more step up and to the right.
  if (middlePart->transform.position.y > startPosTopPartY) {
    // Recomputed on every moving step, so a value set from outside does not last. At a vertical
    // speed of 50 it is 5.543.
    scrollingSpeedX = scrollingSpeedY * kSlope;
    movedX_ += Time::DeltaTime() * scrollingSpeedX;
    movedY_ -= Time::DeltaTime() * scrollingSpeedY;
  } else {
    movedX_ = movedY_ = 0;  // back to the start
  }
  // Added in double and rounded to float once, at the end.
  auto at = [](float start, double moved) { return static_cast<float>(start + moved); };
  Place(topPart, at(startPosTopPartX, movedX_), at(startPosTopPartY, movedY_));
  Place(middlePart, at(startPosMiddlePartX, movedX_), at(startPosMiddlePartY, movedY_));
  Place(bottomPart, at(startPosBottomPartX, movedX_), at(startPosBottomPartY, movedY_));
}

}  // namespace vz
