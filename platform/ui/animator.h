#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/animator_state.h"

namespace vz {

class GameObject;
class UiSystem;

// Plays named states (tweens of its own object and its descendants), one at a time. The UI system
// installed when it is made steps it once a frame after LateUpdate, in game time unless
// `unscaledTime` is set.
// A state played during a frame shows its first pose at once and starts counting from the next frame.
class Animator : public Behaviour {
 public:
  // Played each time the object becomes active (a panel's opening movement); empty: none.
  std::string defaultState;
  bool unscaledTime = false;
  // Transitions taken from whatever state runs (or none).
  std::vector<AnimatorTransition> anyStateTransitions;

  ~Animator() override;
  Animator();

  // Adds a state, or replaces the one of the same name. The reference stays valid.
  AnimatorState& AddState(AnimatorState state);
  AnimatorState* FindState(std::string_view name);

  // Starts the state from its beginning; a state that is not defined is logged and changes nothing.
  void Play(std::string_view stateName);
  // A trigger stays set until a transition takes it or it is reset.
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;

  bool IsPlaying() const { return playing_; }
  // The state played last, also after it has ended; empty before any.
  std::string CurrentStateName() const;
  // How far the current state is, 0 to 1.
  float StateFraction() const;

  void OnEnable() override;
  void Step(float deltaTime);

 private:
  struct Bound {
    Ref<GameObject> object;
    const Tween* tween;
    std::array<float, 4> from;
  };
  GameObject* Resolve(const std::string& target);
  void Evaluate(float fraction);
  bool TakeTransition(const std::vector<AnimatorTransition>& list, bool ended);

  Ref<UiSystem> ui_;
  std::vector<std::unique_ptr<AnimatorState>> states_;
  std::vector<std::string> triggers_;
  AnimatorState* current_ = nullptr;
  std::vector<Bound> bound_;
  float time_ = 0;
  bool playing_ = false;
  long playedInFrame_ = -1;
};

}  // namespace vz
