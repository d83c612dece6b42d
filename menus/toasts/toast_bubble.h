#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Image;
class Text;

// Shows the toast service's current message as a rounded bubble near the bottom of the screen,
// over every scene; taps go through it. While the share sheet is open the bubble stands near the
// top instead, so it hides none of the sheet's choices. It lives across scene changes.
class ToastBubble : public Behaviour {
 public:
  Ref<GameObject> bubble;
  Ref<Image> background;
  Ref<Text> label;

  void Awake() override;
  void LateUpdate() override;

  // Builds the bubble under `root` (a root object) and returns its component.
  static ToastBubble& Create(GameObject& root);

 private:
  bool raised_ = false;
};

}  // namespace vz
