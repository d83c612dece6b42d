/*
 * Returns a builder that lays out a logo, a card and a progress bar, then gives a LoadingScript
 * the bar, the player's record and the name of the scene to load. Nothing here moves the bar: the
 * script is handed the slider, and the fill follows the slider's value.
 */
#include "scenes/loading_screen.h"

#include "app/loading_script.h"
#include "app/player_prefs_manager.h"
#include "content/palette.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {

SceneBuilder LoadingScreen(const std::string& target) {
  // Keeps its own copy of the name, because the builder can run after the string passed to
  // LoadingScreen is gone.
  return [target](SceneLoadContext& context) {
    Scene& scene = context.scene();
    auto& record = parts::PlayerRecord(scene);
    GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_main_menu.png");
    ui::Picture(canvas, "logo", LayoutBox::Rect(340, 560, 400, 400), Color::White(), "Pictures/logo.png")
        .preserveAspect = true;
    // Centred on a screen 1080 units wide: 120 + 840 + 120. The bar is centred in the card in the
    // same way: 60 + 720 + 60 = 840.
    GameObject& card = parts::Card(canvas, "card", LayoutBox::Rect(120, 1020, 840, 290)).gameObject();
    ui::Label(card, "loadingText", LayoutBox::Rect(0, 36, 840, 100), "Loading...", 64, Palette::kInk);

    // The bar: a rounded track with a fill whose right edge follows the value.
    Image& track = ui::Picture(card, "slider", LayoutBox::Rect(60, 180, 720, 56), Color::Bytes(220, 222, 240),
                               "Pictures/button_rounded.png");
    GameObject& fill = ui::Picture(track.gameObject(), "fill", LayoutBox::Fill(), Palette::kAccent,
                                   "Pictures/button_rounded.png")
                           .gameObject();
    Slider& slider = track.gameObject().AddComponent<Slider>();
    slider.interactable = false;  // shows progress; a finger cannot move it
    slider.colors.disabledColor = Color::White();  // and looks as drawn, not greyed as unusable
    slider.targetGraphic = &track;
    slider.fillRect = &fill;

    auto& script = scene.CreateObject("loadingScript").AddComponent<LoadingScript>();
    script.sceneToLoad = target;
    script.slider = &slider;
    script.saveDataManager = &record;
  };
}

}  // namespace vz
