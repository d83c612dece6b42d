/*
 * Builds a simple titled card with a back button; the objects are made only when the returned
 * builder runs, not when PlaceholderScene is called.
 */
#include "scenes/placeholder_scene.h"

#include "content/palette.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/image.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {

SceneBuilder PlaceholderScene(std::string title) {
  // Holds its own copy of the title, since the builder can run after the caller's string is gone.
  return [title](SceneLoadContext& context) {
    Scene& scene = context.scene();
    parts::PlayerRecord(scene);
    GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_games.png");
    GameObject& card = parts::Card(canvas, "card", LayoutBox::Rect(90, 780, 900, 320)).gameObject();
    ui::Label(card, "sceneName", LayoutBox::Rect(30, 40, 840, 150), title, 96, Palette::kInk).fontStyle =
        FontStyle::Bold;
    ui::Label(card, "comingSoon", LayoutBox::Rect(30, 190, 840, 90), "Coming soon", 56, Palette::kAccent);
    parts::BackButtonWithKey(scene, canvas, [] { SceneManager::LoadScene("Loading Screen"); });
  };
}

}  // namespace vz
