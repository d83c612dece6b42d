/*
 * Toggles a pair of pop-out buttons. One flag picks the animation states, the dimming layer and
 * the joystick together, so the four objects stay in step.
 */
#include "online/button_animation.h"

#include <string_view>

#include "platform/engine/log.h"
#include "platform/ui/animator.h"

namespace vz {
namespace {

void Play(const Ref<GameObject>& object, std::string_view state) {
  if (!object) return;
  if (auto* animator = object->GetComponent<Animator>())
    animator->Play(state);
  else
    Log::Error("'" + object->Path() + "' has no animator to play '" + std::string(state) + "'");
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void ButtonAnimation::Start() { isOpen = false; }

void ButtonAnimation::OpenGoogleGamesMenu() {
  // The flag still holds the state before the tap: false plays the states ending in 1. It flips
  // last.
  Play(leaderboard, isOpen ? "leaderboard2" : "leaderboard1");
  Play(achievements, isOpen ? "achievements2" : "achievements1");
  SetActive(background, !isOpen);
  SetActive(joystick, isOpen);
  isOpen = !isOpen;
}

}  // namespace vz
