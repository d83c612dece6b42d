/*
 * Edits one string from the frame's typed text and keys. Update works on a copy and hands it to
 * SetText at the end, so a frame of typing raises at most one change event from there. The UI
 * system's `editing` reference names the field being typed into, and activating one field ends the
 * typing in another. Show redraws the label and placeholder after each change of text or state.
 */
#include "platform/ui/input_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace vz {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as
// one.
std::size_t Characters(const std::string& text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// Removes the trailing continuation bytes and then their lead byte, so no half character stays
// behind.
void PopCharacter(std::string& text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

// Before the components that read keys (the back key's among them), so what it consumes they do
// not see.
InputField::InputField() { executionOrder = -500; }

void InputField::Awake() {
  Selectable::Awake();
  if (textComponent) textComponent->richText = false;  // typed "<color=...>" is text
  Show();
}

void InputField::SetText(const std::string& value) {
  // A listener that sets the same text back stops here instead of raising the event again.
  if (value == text_) return;
  text_ = value;
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (editing_) return;
  editing_ = true;
  if (UiSystem* ui = Service<UiSystem>::Get()) {
    // The other field clears `editing` as it stops, so this must come before the reference is set
    // to this field.
    if (ui->editing && ui->editing.get() != this) ui->editing->DeactivateInputField();
    ui->editing = this;
  }
  Show();
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  editing_ = false;
  if (UiSystem* ui = Service<UiSystem>::Get(); ui && ui->editing.get() == this) ui->editing = nullptr;
  Show();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEventData& data) {
  Selectable::OnPointerDown(data);
  // Lets Update tell a press on this field from one elsewhere, which ends the typing.
  pressedInFrame_ = Time::FrameCount();
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::Update() {
  if (!editing_) return;
  Engine* engine = Service<Engine>::Get();
  if (!engine) return;
  Input& input = engine->input();
  // A press anywhere else ends the typing, as it does in any text field.
  for (const auto& pointer : input.PointerEvents())
    if (pointer.phase == PointerPhase::Down && pressedInFrame_ != Time::FrameCount()) {
      DeactivateInputField();
      return;
    }
  std::string value = text_;
  // Drops control characters; the unsigned cast keeps UTF-8 bytes above 0x7F, which a signed char
  // would make negative.
  for (char c : input.Text())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value += c;
  while (Characters(value) > characterLimit) PopCharacter(value);
  input.ConsumeText();
  // Comes after the trim to the limit: a full field of 64 that gets a letter and Backspace in one
  // frame ends at 63. It is read before the loop below consumes the key.
  if (input.GetKeyDown(Key::Backspace)) PopCharacter(value);
  // The keys typing uses are the field's: no button or shortcut acts on them too.
  for (Key k : {Key::Space, Key::Backspace, Key::W, Key::A, Key::S, Key::D, Key::F, Key::Digit1, Key::Digit2,
                Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9})
    input.Consume(k);
  if (input.GetKeyDown(Key::Escape)) {
    if (!value.empty()) {
      value.clear();
      input.Consume(Key::Escape);
    } else {
      DeactivateInputField();
    }
  }
  if (input.GetKeyDown(Key::Enter)) {
    input.Consume(Key::Enter);
    DeactivateInputField();
  }
  // Runs after Enter has ended the typing too, so text typed in that same frame is kept.
  SetText(value);
}

void InputField::Show() {
  // The caret goes into the label only, not into text_.
  if (textComponent) textComponent->text = editing_ ? text_ + "|" : text_;
  if (placeholder) placeholder->SetActive(text_.empty() && !editing_);
}

}  // namespace vz
