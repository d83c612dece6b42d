#include "menus/background_scroller.h"

#include "platform/engine/time.h"

namespace vz {
namespace {

void Place(const Ref<GameObject>& part, float x, float y) {
  if (!part) return;
  Vec3& position = part->transform.position;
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
    scrollingSpeedX = scrollingSpeedY * kSlope;
    const float dx = Time::DeltaTime() * scrollingSpeedX, dy = -Time::DeltaTime() * scrollingSpeedY;
    for (const Ref<GameObject>* part : {&topPart, &middlePart, &bottomPart}) {
      const Vec3& p = (*part)->transform.position;
      Place(*part, p.x + dx, p.y + dy);
    }
    return;
  }
  Place(topPart, startPosTopPartX, startPosTopPartY);
  Place(middlePart, startPosMiddlePartX, startPosMiddlePartY);
  Place(bottomPart, startPosBottomPartX, startPosBottomPartY);
}

}  // namespace vz
