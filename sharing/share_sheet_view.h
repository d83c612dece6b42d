#pragma once

#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Text;

// Draws the share sheet's offer over every screen: a shade that closes it when tapped, and a
// sheet rising from the bottom edge with what is shared and a row per choice, then "Cancel". It
// lives across scene changes, under the toasts.
class ShareSheetView : public Behaviour {
 public:
  static constexpr int kChoices = 5;

  Ref<GameObject> shade;
  Ref<GameObject> sheet;
  Ref<Text> title;
  Ref<Text> subject;
  std::array<Ref<GameObject>, kChoices> choices;  // by ShareSheet::Action
  Ref<GameObject> cancel;

  void Awake() override;
  void LateUpdate() override;

  // Builds the sheet under `root` (a root object) and returns its component.
  static ShareSheetView& Create(GameObject& root);

 private:
  void Arrange();
  bool shown_ = false;
  std::size_t offers_ = 0;  // the sheet's offers seen, to tell a new offer from the same one
};

}  // namespace vz
