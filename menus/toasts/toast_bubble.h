#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"

namespace vz {

class Image;
class Text;

// Shows the toast service's current message as a rounded bubble near the bottom of the screen,
// over every scene; taps go through it. It lives across scene changes.
class ToastBubble : public Behaviour {
 public:
  Ref<GameObject> bubble;
  Ref<Image> background;
  Ref<Text> label;

  void Awake() override;
  void LateUpdate() override;

  // Builds the bubble under `root` (a root object) and returns its component.
  static ToastBubble& Create(GameObject& root);
};

}  // namespace vz
