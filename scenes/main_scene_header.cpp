#include "scenes/main_scene_header.h"

#include "audio/sound_manager.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_sound_mark.h"
#include "scenes/main_scene_style.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr float kIconButton = 124;
constexpr float kIconTop = (style::kHeaderHeight - kIconButton) / 2 + 10;

Button& HeaderIcon(GameObject& parent, const char* name, float left, const char* icon) {
  Button& button = ui::IconButton(parent, name, LayoutBox::Rect(left, kIconTop, kIconButton, kIconButton), icon,
                                  Palette::kOnColour);
  button.colors.pressedColor = Color::Bytes(255, 255, 255, 150);
  return button;
}

}  // namespace

void BuildMainSceneHeader(MainSceneBuild& build) {
  GameObject& headerObject = *build.headerObject;
  HeaderManager& header = *build.headerManager;
  motion::Header(headerObject);

  Image& bar = ui::Picture(headerObject, "header", LayoutBox::Fill(), style::kMainMenu.header);
  // A soft edge under the bar, so the lists read as passing beneath it.
  Outline& shadow = bar.gameObject().AddComponent<Outline>();
  shadow.effectColor = Color{0, 0, 0, 0.12f};
  shadow.effectDistance = {0, 6};
  header.header = &bar;

  // The back button is usable only while a category is fully open; the back key goes the same way.
  Ref<HeaderManager> manager = &header;
  Button& back = parts::BackButtonWithKey(*headerObject.scene(), headerObject, [manager] {
    if (!manager || !manager->backButton || !manager->backButton->IsInteractable()) return;
    manager->DeactivateBackButton();
    manager->BackToMainMenu();
  });
  back.gameObject().layout = LayoutBox::Rect(24, kIconTop, kIconButton, kIconButton);
  back.gameObject().GetComponent<Image>()->color = Palette::kOnColour;
  back.colors.pressedColor = Color::Bytes(255, 255, 255, 150);
  back.colors.disabledColor = Color::Clear();  // nothing to go back to: it fades away
  back.interactable = false;
  header.backButton = &back;

  // Centred on the screen, clear of the two icons at the right.
  constexpr float kTitleWidth = 2 * (1080 - 24 - 2 * kIconButton - 540) - 24;
  Text& title = ui::Label(headerObject, "menuName",
                          LayoutBox::Rect(540 - kTitleWidth / 2, kIconTop, kTitleWidth, kIconButton), kMainMenuTitle, 54,
                          Palette::kOnColour);
  title.fontStyle = FontStyle::Bold;
  title.wrap = false;
  header.menuName = &title;

  // The favourites and share modes; their taps are bound with the favourites (main_scene_favorites.cpp).
  Button& favorites = HeaderIcon(headerObject, "favoritesButton", 1080 - 24 - 2 * kIconButton, style::kIconStar);
  Button& share = HeaderIcon(headerObject, "shareButton", 1080 - 24 - kIconButton, style::kIconShare);
  build.favoriteHandler->favoritesButton = &favorites;
  build.favoriteHandler->shareButton = &share.gameObject();
  BuildMainSceneSoundMark(build);
}

}  // namespace vz
