/*
 * Builds the soundboard's scene in two phases. LayFoundation runs at once: it creates the
 * components and the empty containers and leaves references to them in a MainSceneBuild.
 * BuildMainScene then queues steps that fill the containers, each finding what earlier ones made
 * through that shared struct. The order of the steps matters: the lists come before the
 * favourites, and the desktop's part, whose search looks up the buttons in those lists, comes
 * last.
 */
#include "scenes/main_scene.h"

#include <memory>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "menus/toasts/show_toast.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_ads.h"
#include "scenes/main_scene_backdrop.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_favorites.h"
#include "scenes/main_scene_desktop.h"
#include "scenes/main_scene_header.h"
#include "scenes/main_scene_links.h"
#include "scenes/main_scene_lists.h"
#include "scenes/main_scene_menu.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_music.h"
#include "scenes/main_scene_online.h"
#include "scenes/main_scene_panels.h"
#include "scenes/main_scene_sharing.h"
#include "scenes/main_scene_startup.h"
#include "scenes/main_scene_style.h"
#include "scenes/main_scene_unlockables.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

// Turns raycastTarget off, so that a picture as large as the canvas does not take the taps meant
// for the things around it.
Image& Backdrop(GameObject& canvas, const char* name, const LayoutBox& box, Color color, const char* picture = "") {
  Image& image = ui::Picture(canvas, name, box, color, picture);
  image.raycastTarget = false;
  return image;
}

// The first step: the components, and every container in drawing order, so that the steps that
// fill them later do not change what is drawn over what.
void LayFoundation(Scene& scene, MainSceneBuild& build) {
  // Made before the rest because the favourites, the sounds and the ads are all given this record
  // further down.
  auto& record = parts::PlayerRecord(scene);
  build.saveDataManager = &record;
  GameObject& canvas = parts::Canvas(scene, Color::White());
  build.canvas = &canvas;

  auto& header = scene.CreateObject("headerManager").AddComponent<HeaderManager>();
  build.headerManager = &header;
  // The menu's picture in its three layers. Each picture is drawn for the whole screen, so every
  // layer covers the canvas.
  header.backgroundTop = &Backdrop(canvas, "backgroundTop", LayoutBox::Fill(), Color::White(), kMainMenuBackground);
  header.backgroundMiddle =
      &Backdrop(canvas, "backgroundMiddle", LayoutBox::Fill(), Color::White(), kMainMenuBackground);
  header.backgroundBottom =
      &Backdrop(canvas, "backgroundBottom", LayoutBox::Fill(), Color::White(), kMainMenuBackground);
  header.backgroundOverlay = &Backdrop(canvas, "backgroundOverlay", LayoutBox::Fill(), style::kMainMenu.overlay);
  LayMainSceneBackdrop(canvas);

  GameObject& mainMenu = ui::Panel(canvas, "mainMenu", LayoutBox::Fill());
  header.mainMenu = &mainMenu;
  GameObject& container = ui::Panel(mainMenu, "headerButtonContainer", LayoutBox::Fill());
  motion::ButtonContainer(container);
  header.headerButtonContainer = &container;
  build.headerButtonContainer = &container;

  header.mainMenuColor = style::kMainMenu.header;
  header.mainMenuColor2 = style::kMainMenu.overlay;
  header.mainMenuSprite = Sprite::FromFile(kMainMenuBackground);
  // Each entry names its HeaderManager fields by pointers to members, so one loop fills the panel,
  // both colours and the picture for all eight. For musics, header.*category.panelField is
  // header.musics.
  for (const MainSceneCategory& category : MainSceneCategories()) {
    GameObject& panel = ui::Panel(canvas, category.panel, LayoutBox::Fill());
    // The category panels start hidden, which leaves the main menu in view.
    panel.SetActive(false);
    header.*category.panelField = &panel;
    header.*category.color1 = category.colors.header;
    header.*category.color2 = category.colors.overlay;
    header.*category.sprite = Sprite::FromFile(category.background);
  }

  // Anchored to the bottom edge, with y growing downwards: the bar reaches from 210 to 40 units
  // above that edge, so it is 170 tall with 40 left free under it.
  GameObject& minibar = ui::Panel(canvas, "memesMiniContainer",
                                  LayoutBox{{0, 1}, {1, 1}, {style::kMargin, -210}, {-style::kMargin, -40}, {0.5f, 0.5f}});
  header.memesMiniContainer = &minibar;
  build.memesMiniContainer = &minibar;

  // The search's results lie over every panel, under the header.
  GameObject& searchResults = ui::Panel(canvas, "searchResults", LayoutBox::Fill());
  searchResults.SetActive(false);
  build.searchResults = &searchResults;

  GameObject& headerObject = ui::Panel(canvas, "headerObject", LayoutBox{{0, 0}, {1, 0}, {0, 0}, {0, style::kHeaderHeight}});
  header.headerObject = &headerObject;
  build.headerObject = &headerObject;

  auto& toasts = scene.CreateObject("toastManager").AddComponent<ShowToast>();
  build.toastManager = &toasts;
  auto& favorites = scene.CreateObject("favoriteHandler").AddComponent<FavouriteHandler>();
  favorites.toastManager = &toasts;
  favorites.saveDataManager = &record;
  build.favoriteHandler = &favorites;

  // Effects and music each get an AudioSource on a child object of their own, so one can be set or
  // stopped without touching the other.
  GameObject& soundObject = scene.CreateObject("soundManager");
  auto& sounds = soundObject.AddComponent<SoundManager>();
  sounds.sfxSource = &soundObject.AddChild("sfxSource").AddComponent<AudioSource>();
  sounds.musicSource = &soundObject.AddChild("musicSource").AddComponent<AudioSource>();
  sounds.saveDataManager = &record;
  // Set here and not with the other favourites' fields because the sound manager did not exist yet
  // up there.
  favorites.soundManager = &sounds;
  build.soundManager = &sounds;

  scene.CreateObject("mainSceneStartup").AddComponent<MainSceneStartup>().soundManager = &sounds;
  LayMainSceneOnline(scene, build);
  LayMainSceneUnlockables(build);
  LayMainSceneSharing(build);
  // Copies the record and playGamesController out of the build as they are at this moment, so
  // whatever fills those two has to run before this call.
  LayMainSceneAds(scene, build);
}

}  // namespace

void BuildMainScene(SceneLoadContext& context) {
  // Shared, not local, because the steps can run after this function has returned. Each step's
  // lambda holds a share, so the struct lives until the last of them is gone.
  auto build = std::make_shared<MainSceneBuild>();
  LayFoundation(context.scene(), *build);
  // One step per part, so that the loading bar moves as the screen comes together.
  context.Step([build] { BuildMainSceneHeader(*build); });
  context.Step([build] {
    BuildMainSceneMenu(*build);
    BuildMainSceneEasterEgg(*build);
  });
  for (const MainSceneCategory& category : MainSceneCategories()) {
    if (!*category.scrolling) continue;
    // The category is captured by reference, which stays valid because the table is a static that
    // outlives the steps.
    context.Step([build, &category] { BuildMainSceneList(*build, category); });
    // Queued straight after the musics' own list, so that the list is there when the player is
    // built.
    if (category.colourClass == kMusicsColourClass) context.Step([build] { BuildMainSceneMusicPlayer(*build); });
  }
  context.Step([build] { BuildMainSceneFavorites(*build); });
  context.Step([build] {
    BuildMainSceneMemes(*build);
    BuildMainSceneSecretVosko(*build);
  });
  context.Step([build] { BuildMainSceneGames(*build); });
  context.Step([build] {
    BuildMainSceneOnline(*build);
    BuildMainSceneLinks(*build);
  });
  context.Step([build] { BuildMainSceneAds(*build); });
  // Must stay behind the list steps: its search pairs every sound with the list button of the same
  // name, and would find none before the lists are filled.
  context.Step([build] { BuildMainSceneDesktop(*build); });
}

}  // namespace vz
