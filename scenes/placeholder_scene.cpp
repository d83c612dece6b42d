#include "scenes/placeholder_scene.h"

#include "content/palette.h"
#include "platform/engine/scene_manager.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {

SceneBuilder PlaceholderScene(std::string title) {
  return [title](SceneLoadContext& context) {
    Scene& scene = context.scene();
    parts::PlayerRecord(scene);
    GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_games.png");
    ui::Label(canvas, "sceneName", LayoutBox::Rect(60, 800, 960, 160), title, 96, Palette::kInk).fontStyle =
        FontStyle::Bold;
    ui::Label(canvas, "comingSoon", LayoutBox::Rect(60, 960, 960, 100), "Coming soon", 56, Palette::kAccent);
    parts::BackButtonWithKey(scene, canvas, [] { SceneManager::LoadScene("Loading Screen"); });
  };
}

}  // namespace vz
