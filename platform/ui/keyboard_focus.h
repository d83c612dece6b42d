#pragma once

#include <optional>
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/rect.h"

namespace vz {

class GameObject;
class Input;
class Selectable;

// The keyboard's way over the buttons of the screen: Tab and Shift+Tab go through them in reading
// order (top to bottom, left to right), the arrows to the nearest one that way, Enter or Space
// press the one in focus as a tap at its centre would. Only what a tap could reach takes focus: a
// button under an open sheet or a blocker overlay gives way to what covers it, and one scrolled
// out of its list is scrolled into view when it comes in turn. The ring shows from the first
// key until the pointer is used again. The UI system runs it in its Input phase.
class KeyboardFocus {
 public:
  // `typing`: a text field takes the keys; only Tab moves on from it.
  void Process(Input& input, const std::vector<Selectable*>& selectables, bool typing = false);

  GameObject* focused() const;
  // Where the ring is drawn, while it shows.
  std::optional<Rect> RingRect() const;
  // Focus `object` (a Selectable's) now, as Tab would reach it.
  void Focus(GameObject& object);
  void Clear();

  static constexpr float kRingWidth = 8;

 private:
  std::vector<GameObject*> Reachable(const std::vector<Selectable*>& selectables) const;
  void MoveTo(GameObject* object);

  Ref<GameObject> focused_;
  bool showing_ = false;
  bool pressQueued_ = false;
};

}  // namespace vz
