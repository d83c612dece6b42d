/*
 * Makes the pieces that screens are assembled from: each function creates objects in the given
 * scene or parent, attaches the components and returns a reference for further changes.
 */
#include "scenes/scene_parts.h"

#include "app/back_button.h"
#include "app/player_prefs_manager.h"
#include "content/palette.h"
#include "platform/render/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "scenes/ui_factory.h"

namespace vz::parts {

GameObject& Canvas(Scene& scene, Color background, const std::string& picture) {
  GameObject& canvas = scene.CreateObject("canvas");
  // Qualified, because inside this namespace plain Canvas means the function.
  canvas.AddComponent<vz::Canvas>();
  // The background takes no taps, being mere decoration.
  ui::Picture(canvas, "background", LayoutBox::Fill(), background, picture).raycastTarget = false;
  return canvas;
}

PlayerPrefsManager& PlayerRecord(Scene& scene) {
  return scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
}

Image& Card(GameObject& parent, const std::string& name, const LayoutBox& box, Color color) {
  Image& card = ui::Picture(parent, name, box, color, style::kRounded);
  Outline& shadow = card.gameObject().AddComponent<Outline>();
  shadow.effectColor = style::kCardShadow;
  shadow.effectDistance = {3, 4};
  return card;
}

Button& BackButtonWithKey(Scene& scene, GameObject& parent, std::function<void()> onBack) {
  Button& back = ui::IconButton(parent, "backButton", LayoutBox::Rect(36, 60, 120, 120), "Pictures/icon_back.png",
                                Palette::kInk, std::move(onBack));
  // The key's component sits on an object of its own and points at the button, so tap and key
  // share one onBack.
  scene.CreateObject("backKey").AddComponent<BackButton>().backButton = &back;
  return back;
}

}  // namespace vz::parts
