/*
 * Plays one named state at a time by moving properties of game objects from start to target
 * values. Play binds the state's tweens to objects, notes where each starts and shows the first
 * pose; Step first looks for a transition whose trigger is set, then advances time_ and lets
 * Evaluate write the pose. current_ points into states_ and bound_ into the tweens of the current
 * state, so replacing that state must drop the bindings first. When a state without a loop ends,
 * playing_ turns false while current_ stays.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace vz {
namespace {

std::array<float, 4> Read(const GameObject& object, TweenProperty property) {
  const Transform& t = object.transform;
  const LayoutBox& b = object.layout;
  switch (property) {
    case TweenProperty::Position: return {t.position.x, t.position.y, t.position.z, 0};
    case TweenProperty::Scale: return {t.scale.x, t.scale.y, t.scale.z, 0};
    case TweenProperty::OffsetMin: return {b.offsetMin.x, b.offsetMin.y, 0, 0};
    case TweenProperty::OffsetMax: return {b.offsetMax.x, b.offsetMax.y, 0, 0};
    case TweenProperty::AnchorMin: return {b.anchorMin.x, b.anchorMin.y, 0, 0};
    case TweenProperty::AnchorMax: return {b.anchorMax.x, b.anchorMax.y, 0, 0};
    case TweenProperty::Color:
      if (auto* g = object.GetComponent<Graphic>()) return {g->color.r, g->color.g, g->color.b, g->color.a};
      // Without a graphic the colour reads as opaque white, and Write changes nothing.
      return {1, 1, 1, 1};
    case TweenProperty::Active: return {object.activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
  }
  return {};
}

void Write(GameObject& object, TweenProperty property, const std::array<float, 4>& v) {
  Transform& t = object.transform;
  LayoutBox& b = object.layout;
  switch (property) {
    case TweenProperty::Position: t.position = {v[0], v[1], v[2]}; break;
    case TweenProperty::Scale: t.scale = {v[0], v[1], v[2]}; break;
    case TweenProperty::OffsetMin: b.offsetMin = {v[0], v[1]}; break;
    case TweenProperty::OffsetMax: b.offsetMax = {v[0], v[1]}; break;
    case TweenProperty::AnchorMin: b.anchorMin = {v[0], v[1]}; break;
    case TweenProperty::AnchorMax: b.anchorMax = {v[0], v[1]}; break;
    case TweenProperty::Color:
      if (auto* g = object.GetComponent<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
      break;
    case TweenProperty::Active: object.SetActive(v[0] > 0.5f); break;
  }
}

}  // namespace

Animator::Animator() : ui_(Service<UiSystem>::Get()) {
  if (ui_) ui_->Add(*this);
}

Animator::~Animator() {
  if (ui_) ui_->Remove(*this);
}

AnimatorState& Animator::AddState(AnimatorState state) {
  if (AnimatorState* existing = FindState(state.name)) {
    // bound_ holds pointers into the tweens about to be overwritten. The state itself is assigned
    // in place, so current_ and references handed out earlier stay valid.
    if (existing == current_) {
      bound_.clear();
      playing_ = false;
    }
    *existing = std::move(state);
    return *existing;
  }
  states_.push_back(std::make_unique<AnimatorState>(std::move(state)));
  return *states_.back();
}

AnimatorState* Animator::FindState(std::string_view name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

GameObject* Animator::Resolve(const std::string& target) {
  GameObject* object = &gameObject();
  if (target.empty()) return object;
  // A bare name is looked up among the descendants. A path goes child by child: "panel/title"
  // takes the child panel, then its child title, and a missing step gives null.
  if (target.find('/') == std::string::npos) return object->FindDescendant(target);
  std::string_view rest = target;
  while (object && !rest.empty()) {
    auto slash = rest.find('/');
    object = object->FindChild(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return object;
}

void Animator::Play(std::string_view stateName) {
  AnimatorState* state = FindState(stateName);
  if (!state) {
    Log::Error("Animator on '" + gameObject().Path() + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  current_ = state;
  time_ = 0;
  playing_ = true;
  playedInFrame_ = Service<Engine>::Get() ? Time::FrameCount() : -1;
  bound_.clear();
  // All start values are read before Evaluate writes the first pose, so no tween of this state
  // starts from a value another one has just set.
  for (const Tween& tween : state->tweens) {
    GameObject* object = Resolve(tween.target);
    if (!object) {
      Log::Error("Animator state '" + state->name + "' on '" + gameObject().Path() + "' finds no object '" +
                 tween.target + "'");
      continue;
    }
    bound_.push_back({object, &tween, tween.from ? *tween.from : Read(*object, tween.property)});
  }
  Evaluate(0);
}

void Animator::Evaluate(float fraction) {
  if (!current_) return;
  Easing easing = current_->easing;
  for (const Bound& b : bound_) {
    GameObject* object = b.object.get();
    if (!object) continue;
    const Tween& tween = *b.tween;
    float p = tween.Progress(fraction, easing);
    // On and off cannot be blended. The target applies once progress reaches 1; until then the
    // from value is written if the tween gives one, and otherwise the object is left as it is.
    if (tween.property == TweenProperty::Active) {
      if (p >= 1)
        Write(*object, tween.property, tween.to);
      else if (tween.from)
        Write(*object, tween.property, b.from);
      continue;
    }
    std::array<float, 4> v;
    // A start of 10 and a target of 30 at p = 0.25 give 15.
    for (int i = 0; i < 4; ++i) v[i] = b.from[i] + (tween.to[i] - b.from[i]) * p;
    Write(*object, tween.property, v);
  }
}

void Animator::SetTrigger(std::string_view trigger) {
  if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, trigger); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

std::string Animator::CurrentStateName() const { return current_ ? current_->name : std::string(); }

float Animator::StateFraction() const {
  if (!current_) return 0;
  // Avoids dividing by zero: a state without length is at 0 while it plays and at 1 once it has
  // ended.
  if (current_->duration <= 0) return playing_ ? 0.0f : 1.0f;
  return std::clamp(time_ / current_->duration, 0.0f, 1.0f);
}

void Animator::OnEnable() {
  triggers_.clear();
  if (!defaultState.empty()) Play(defaultState);
}

bool Animator::TakeTransition(const std::vector<AnimatorTransition>& list, bool ended) {
  for (const auto& t : list) {
    if (t.afterEnd && !ended) continue;
    if (!IsTriggerSet(t.trigger)) continue;
    // Cleared before Play, so one trigger causes one move. Where several are set, the order of the
    // list decides.
    ResetTrigger(t.trigger);
    Play(t.to);
    return true;
  }
  return false;
}

void Animator::Step(float deltaTime) {
  // Play does not change a state's transitions, and the walk stops at the first one taken.
  if (current_ && TakeTransition(current_->transitions, !playing_)) return;
  // The current state's own transitions have had first choice. The ended argument is also true
  // before any state has been played, as playing_ starts false.
  if (TakeTransition(anyStateTransitions, !playing_)) return;
  if (!playing_ || !current_) return;

  AnimatorState* state = current_;
  // The frame's time passed before the state began.
  if (playedInFrame_ != (Service<Engine>::Get() ? Time::FrameCount() : -1)) time_ += deltaTime;
  if (time_ < state->duration) {
    Evaluate(state->duration > 0 ? time_ / state->duration : 1.0f);
    return;
  }
  Evaluate(1);
  // The end handlers may destroy this animator, so self is tested before any member is touched
  // again.
  Ref<Animator> self(this);
  if (state->loop && state->duration > 0) {
    // Overshoot carries into the next lap: 0.6 s in a state of 0.5 s leaves 0.1 s, shown as
    // fraction 0.2.
    time_ = std::fmod(time_, state->duration);
    state->onEnd.Invoke();
    if (self && current_ == state) Evaluate(time_ / state->duration);
    return;
  }
  // Set before the event, so that a handler calling Play turns it back on and the test below can
  // tell.
  playing_ = false;
  state->onEnd.Invoke();
  // A handler may have played another state; only an untouched end moves on by itself.
  if (self && current_ == state && !playing_ && !state->next.empty()) Play(state->next);
}

}  // namespace vz
