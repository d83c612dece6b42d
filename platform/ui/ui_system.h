#pragma once

#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/ui/event_system.h"
#include "platform/ui/keyboard_focus.h"

namespace vz {

class Animator;
class Engine;
class LayoutGroup;
class InputField;
class Selectable;

// The UI's share of the frame, for one engine:
//   Input phase:   layout groups place their children, then the event system routes the frame's
//                  pointer and wheel events, then the keyboard moves or presses its focus;
//   Animate phase: animators step, button tints fade, layout groups run again, so what is drawn
//                  after the frame is current;
//   a scene made active: laid out and its buttons tinted before its first frame is drawn.
// Its owner installs it (Service<UiSystem>) for as long as it lives; the animators and selectables
// made meanwhile are stepped by it. Once it is gone its hooks do nothing.
class UiSystem : public Trackable {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  EventSystem events;
  KeyboardFocus focus;
  // The text field typing goes into, if any: the keyboard's focus leaves it the keys it types.
  Ref<InputField> editing;

  // Called by the components themselves as they are made and destroyed, and as a selectable's
  // object becomes live (awake and active in the hierarchy) or not.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void SetLive(Selectable& selectable, bool live);
  void Remove(Selectable& selectable);
  void SetLive(LayoutGroup& group, bool live);

  // Lets every live layout group under an enabled canvas place its children, the deepest first,
  // so a group sees its children's final sizes (what Layout::Update does while this is installed).
  void ApplyLayoutGroups();

 private:
  void Animate();
  void StepTints(float realDelta);
  // The live selectables in the order they were made (the tints' and the focus ring's order).
  const std::vector<Selectable*>& LiveSelectablesInOrder();
  void Settle();

  std::vector<Animator*> animators_;
  // Only the live selectables are stepped, in the order they were made, so a frame costs the
  // buttons on screen and not those of every hidden menu.
  std::vector<Selectable*> liveSelectables_;
  bool liveUnordered_ = false;
  std::vector<LayoutGroup*> liveGroups_;
};

}  // namespace vz
