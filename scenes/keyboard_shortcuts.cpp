#include "scenes/keyboard_shortcuts.h"

#include "platform/engine/engine.h"
#include "platform/engine/service.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

namespace vz {

// After the text fields (which consume what they type), before everything else that reads keys:
// an open help panel takes Escape before the search would empty its query.
KeyboardShortcuts::KeyboardShortcuts() { executionOrder = -460; }

void KeyboardShortcuts::SetHelpOpen(bool open) {
  if (open == helpOpen_) return;
  helpOpen_ = open;
  if (onHelp) onHelp(open);
}

void KeyboardShortcuts::Update() {
  Engine* engine = Service<Engine>::Get();
  if (!engine) return;
  Input& input = engine->input();
  if (UiSystem* ui = Service<UiSystem>::Get(); ui && ui->editing && ui->editing->isEditing()) return;
  const std::string& typed = input.Text();
  const bool question = typed.find('?') != std::string::npos;
  const bool slash = typed.find('/') != std::string::npos;

  if (input.GetKeyDown(Key::F1) || question || (helpOpen_ && input.GetKeyDown(Key::Escape))) {
    input.Consume(Key::F1);
    input.Consume(Key::Escape);
    input.ConsumeText();
    SetHelpOpen(!helpOpen_);
    return;
  }
  if (helpOpen_) return;  // the panel covers the board: its keys wait until it closes
  if ((input.GetKey(Key::Control) && input.GetKeyDown(Key::F)) || slash) {
    input.Consume(Key::F);
    input.ConsumeText();  // the "/" that asked for the field is not typed into it
    if (onSearch) onSearch();
    return;
  }
  if (input.GetKeyDown(Key::S) && !input.GetKey(Key::Control)) {
    input.Consume(Key::S);
    if (onStopAll) onStopAll();
  }
  for (int slot = 0; slot < 9; ++slot) {
    const Key digit = static_cast<Key>(static_cast<int>(Key::Digit1) + slot);
    if (!input.GetKeyDown(digit)) continue;
    input.Consume(digit);
    if (onFavorite) onFavorite(slot);
  }
}

}  // namespace vz
