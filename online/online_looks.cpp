/*
 * Swaps two tints on a button and switches overlays on or off. Neither look touches interactable,
 * so a greyed button is blocked only by its overlay or its handler.
 */
#include "online/online_looks.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"

namespace vz::OnlineLooks {

void Online(const Ref<Button>& button) {
  if (!button) return;
  button->colors.normalColor = kOnlineNormal;
  button->colors.highlightedColor = kOnlineHighlighted;
}

void Offline(const Ref<Button>& button) {
  if (!button) return;
  button->colors.normalColor = kOfflineNormal;
  button->colors.highlightedColor = kOfflineHighlighted;
}

void Show(const Ref<GameObject>& overlay, bool shown) {
  if (overlay) overlay->SetActive(shown);
}

}  // namespace vz::OnlineLooks
