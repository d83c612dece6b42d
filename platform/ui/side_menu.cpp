/*
 * Moves a panel between its resting place and a place past a canvas edge, or plays animator states
 * instead. Two flags carry the progress: headingOpen_ is the direction last asked for and open_ is
 * what is reported, so they differ while the menu is closing.
 */
#include "platform/ui/side_menu.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/layout.h"

namespace vz {

void SideMenu::Init() {
  // The resting place must be taken once, before the first move; a second capture could record a
  // shifted position as home. Open, Close and Toggle also come through here, so they work before
  // Awake.
  if (initialised_) return;
  initialised_ = true;
  home_ = transform().position;
  open_ = headingOpen_ = startOpen;
  if (!startOpen && !UsesAnimator()) transform().position = ClosedPosition();
}

void SideMenu::Awake() { Init(); }

Vec3 SideMenu::ClosedPosition() {
  Vec3 saved = transform().position;
  // Measures with the panel briefly put back home, so a menu caught mid-slide still gets the same
  // closed place.
  transform().position = home_;
  Rect r = Layout::WorldRect(gameObject());
  transform().position = saved;
  Vec3 shift;
  switch (side) {
    // A panel spanning x 20 to 320 shifts by -320, which puts its right edge at 0.
    case Side::Left: shift.x = -r.xMax(); break;
    case Side::Right: shift.x = Layout::kCanvasWidth - r.x; break;
    case Side::Top: shift.y = -r.yMax(); break;
    case Side::Bottom: shift.y = Layout::kCanvasHeight - r.y; break;
  }
  return home_ + shift;
}

void SideMenu::SetOpen(bool open) {
  if (open_ == open) return;
  open_ = open;
  onStateChanged.Invoke();
}

void SideMenu::MoveTo(Vec3 target) {
  from_ = transform().position;
  to_ = target;
  elapsed_ = 0;
  // Without a duration Update has nothing to finish, so the jump and the closed report happen
  // here.
  moving_ = duration > 0;
  if (!moving_) {
    transform().position = target;
    if (!headingOpen_) SetOpen(false);
  }
}

void SideMenu::Open() {
  Init();
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (headingOpen_ && (open_ || moving_)) return;
  headingOpen_ = true;
  SetOpen(true);
  if (UsesAnimator()) {
    if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play(openState);
    return;
  }
  MoveTo(home_);
}

void SideMenu::Close() {
  Init();
  if (!headingOpen_) return;
  headingOpen_ = false;
  if (UsesAnimator()) {
    auto* animator = gameObject().GetComponent<Animator>();
    AnimatorState* state = animator ? animator->FindState(closeState) : nullptr;
    if (!state) {
      SetOpen(false);
      return;
    }
    // Registered once, or each close would add another listener. The callback checks headingOpen_
    // because the closing state may end after the menu was asked to open again.
    if (!listening_) {
      listening_ = true;
      state->onEnd.AddListener([self = Ref<SideMenu>(this)] {
        if (self && !self->headingOpen_) self->SetOpen(false);
      });
    }
    animator->Play(closeState);
    return;
  }
  MoveTo(ClosedPosition());
}

void SideMenu::Toggle() {
  Init();
  if (headingOpen_)
    Close();
  else
    Open();
}

void SideMenu::Update() {
  if (!moving_) return;
  elapsed_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  float t = elapsed_ >= duration ? 1.0f : Tween::Ease(easing, elapsed_ / duration);
  transform().position = from_ + (to_ - from_) * t;
  if (elapsed_ < duration) return;
  moving_ = false;
  if (!headingOpen_) SetOpen(false);
}

}  // namespace vz
