/*
 * Start turns the place the object was created at into an axis and a sign, once. Update steps
 * along them each frame while tumbling, and a trigger contact with a marker ends the flight.
 */
#include "games/evade/enemies.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace vz {
namespace {
constexpr float kHeight = 11;
constexpr float kStart = 27;
}  // namespace

void enemies::Start() {
  speed = 2;
  // The side it was placed on, read from its exact start; a later match wins.
  const Vec3 at = transform().position;
  // The comparison is exact, so whoever places a pick must pass 27 itself; from 26.9 it would keep
  // fromside 0 and hang still.
  if (at.z == kStart) {
    fromside = 1;
    direction = -1;
  }
  if (at.z == -kStart) {
    fromside = 1;
    direction = 1;
  }
  if (at.x == kStart) {
    fromside = 2;
    direction = -1;
  }
  if (at.x == -kStart) {
    fromside = 2;
    direction = 1;
  }
}

void enemies::Update() {
  transform().Rotate({1, 1, -1});
  Vec3& at = transform().position;
  Vec3 ahead = at;
  // The target lies one unit ahead and moves along with the pick, so it is not caught up: at 0.02
  // s a frame the step is 2 * 0.02 = 0.04.
  if (fromside == 1) ahead = {at.x, kHeight, at.z + static_cast<float>(direction)};
  if (fromside == 2) ahead = {at.x + static_cast<float>(direction), kHeight, at.z};
  at = Vec3::MoveTowards(at, ahead, speed * Time::DeltaTime());
}

void enemies::OnTriggerEnter(GameObject& other) {
  if (other.name == "check") Destroy(gameObject());
}

}  // namespace vz
