#pragma once

#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/ui/tween.h"

namespace vz {

// A panel that slides in from a side of the canvas and back out. It sits on the panel itself; its
// laid-out place is the open position, and closed it waits just past the chosen edge.
// The state text is "open" from the moment it starts opening and "closed" once it has slid all the
// way out; onStateChanged is raised at each change.
class SideMenu : public Behaviour {
 public:
  enum class Side { Left, Right, Top, Bottom };

  Side side = Side::Left;
  float duration = 0.3f;
  Easing easing = Easing::EaseOut;
  bool unscaledTime = true;  // menus move while a game is paused
  bool startOpen = false;
  // With both set, the Animator of this object plays these states instead of the slide; the menu
  // reads "closed" when the closing state ends.
  std::string openState;
  std::string closeState;
  Event<> onStateChanged;

  void Open();
  void Close();
  void Toggle();
  bool IsOpen() const { return open_; }
  std::string StateText() const { return open_ ? "open" : "closed"; }
  bool IsMoving() const { return moving_; }

  void Awake() override;
  void Update() override;

 private:
  void Init();
  bool UsesAnimator() const { return !openState.empty() && !closeState.empty(); }
  Vec3 ClosedPosition();
  void MoveTo(Vec3 target);
  void SetOpen(bool open);

  bool initialised_ = false;
  bool open_ = false;
  bool headingOpen_ = false;
  bool moving_ = false;
  bool listening_ = false;
  Vec3 home_, from_, to_;
  float elapsed_ = 0;
};

}  // namespace vz
