#pragma once

#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/ui/tween.h"

namespace vz {

// A move to another state when a trigger is set: at once, or only after the running state ends.
struct AnimatorTransition {
  std::string trigger;
  std::string to;
  bool afterEnd = false;
};

// A named animation: its tweens over `duration` seconds, what follows it, and its end event.
// Scene builders write it with designated initializers: {.name = "open", .duration = 0.3f, .tweens = {...}}.
struct AnimatorState {
  std::string name;
  float duration = 0.5f;
  Easing easing = Easing::EaseInOut;
  bool loop = false;
  std::vector<Tween> tweens = {};
  std::vector<AnimatorTransition> transitions = {};
  // Played when this state ends by itself (not when another state cuts it off); empty: stay.
  std::string next = {};
  // Raised once each time the state reaches its end (each lap of a looping state).
  Event<> onEnd = {};
};

}  // namespace vz
