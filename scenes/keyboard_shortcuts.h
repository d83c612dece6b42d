#pragma once

#include <functional>

#include "platform/engine/behaviour.h"

namespace vz {

// The soundboard's keys besides the focus ring's: Ctrl+F or "/" to search, F1 or "?" for the help
// panel (Escape, F1 or "?" again close it), S to stop every sound, 1 to 9 for the favourites in
// their order. None of them acts while a text field takes typing, and each key it acts on is
// consumed, so the back key's component (later in the frame) does not act on it too.
class KeyboardShortcuts : public Behaviour {
 public:
  std::function<void()> onSearch;
  std::function<void(bool open)> onHelp;  // open or close the help panel
  std::function<void()> onStopAll;
  std::function<void(int slot)> onFavorite;  // 0 for the first

  KeyboardShortcuts();

  bool helpOpen() const { return helpOpen_; }
  void SetHelpOpen(bool open);

  void Update() override;

 private:
  bool helpOpen_ = false;
};

}  // namespace vz
