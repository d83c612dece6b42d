#include "scenes/main_scene.h"

#include "app/player_prefs_manager.h"
#include "favorites/favourite_handler.h"
#include "menus/show_toast.h"
#include "platform/ui/button.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {

void BuildMainScene(SceneLoadContext& context) {
  Scene& scene = context.scene();
  auto& record = parts::PlayerRecord(scene);
  GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_main_menu.png");
  ui::Label(canvas, "menuName", LayoutBox::Rect(60, 80, 960, 120), "VoskoZarn Soundboard", 72, ui::kInk);

  auto& toasts = scene.CreateObject("toastManager").AddComponent<ShowToast>();
  auto& favorites = scene.CreateObject("favoriteHandler").AddComponent<FavouriteHandler>();
  favorites.toastManager = &toasts;
  favorites.saveDataManager = &record;

  struct Game {
    const char* name;
    const char* caption;
    const char* loadingScene;
  };
  const Game games[] = {{"evadeGameButton", "Evade", "Loading Screen 2"},
                        {"puzzleGameButton", "Puzzle", "Loading Screen 3"},
                        {"quizGameButton", "Quiz", "Loading Screen 4"}};
  float top = 700;
  for (const auto& game : games) {
    std::string target = game.loadingScene;
    ui::LabelButton(canvas, game.name, LayoutBox::Rect(190, top, 700, 170), game.caption, 70, ui::kAccent,
                    [target] { SceneManager::LoadScene(target); });
    top += 230;
  }
}

}  // namespace vz
