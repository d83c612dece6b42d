#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/selectable.h"

namespace vz {

class GameObject;
class Text;

// A one-line text field. A tap (or Enter on it in the keyboard's focus) starts typing into it;
// typed text goes in as it comes, Backspace takes back a character, Escape empties it (and, once
// empty, stops typing and is left to whoever reads Escape next: the back key), Enter or a tap
// elsewhere stops typing, Tab moves on. Every change of the text raises onValueChanged. While it
// takes typing, the keys it uses are consumed, so no shortcut or button acts on them too.
class InputField : public Selectable {
 public:
  Ref<Text> textComponent;    // shows the text, with a caret while typing
  Ref<GameObject> placeholder;  // shown while the text is empty
  std::size_t characterLimit = 64;  // characters, not bytes
  Event<const std::string&> onValueChanged;

  InputField();

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  bool isEditing() const { return editing_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

 private:
  void Show();

  std::string text_;
  bool editing_ = false;
  long pressedInFrame_ = -1;
};

}  // namespace vz
