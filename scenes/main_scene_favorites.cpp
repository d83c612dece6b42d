/*
 * Fills the favourites list with a fixed set of hidden slot buttons, binds the header's
 * favourites, share and back buttons to the favourites handler, and installs the routing object
 * that sound taps consult. The header and the favourites grid must exist first: the grid is
 * dereferenced unchecked, while a header button that is still null is skipped without a listener.
 * Click handlers capture Ref handles by value and test them at each tap, since they run long after
 * the build.
 */
#include "scenes/main_scene_favorites.h"

#include <memory>
#include <string>

#include "app/player_prefs_manager.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "favorites/mode_routing.h"
#include "favorites/star_icon_handler.h"
#include "menus/header_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "scenes/favorites_hint.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_connectivity.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"
#include "sharing/share_manager.h"
#include "unlockables/easter_egg_and_other_unlockables.h"

namespace vz {
namespace {

// A slot whose favourite has a colour class outside the catalog's shows these until it gets one.
constexpr Color kSlotCard = Color::Bytes(44, 48, 78);
constexpr Color kSlotInk = Color::Bytes(222, 226, 255);
constexpr Color kStar = Color::Bytes(255, 206, 48);

// Anchored to the card's top right corner: offsets -66 to -10 across and 10 to 66 down give a
// 56-unit square, 10 units in from both edges. It takes no raycasts, so a tap on the star still
// reaches the button beneath.
Image& StarIcon(GameObject& button) {
  Image& star = ui::Picture(button, "star", LayoutBox{{1, 0}, {1, 0}, {-66, 10}, {-10, 66}}, kStar, style::kIconStar);
  star.preserveAspect = true;
  star.raycastTarget = false;
  return star;
}

void SlotButtons(MainSceneBuild& build) {
  FavouriteHandler& favorites = *build.favoriteHandler;
  GameObject& list = *build.headerManager->favoritesScrolling;
  Ref<FavouriteHandler> handler = &favorites;
  Ref<EasterEggAndOtherUnlockables> unlockables = build.unlockablesManager;
  // The handler is given the zero-based index while the object name counts from one, so "slot1"
  // plays index 0. Appending in loop order keeps a button's place in favoritesButtonsArray equal
  // to that index, provided the array starts empty.
  for (int i = 0; i < FavouriteHandler::kSlots; ++i) {
    // The grid places the shown slots; the refresh shows a slot once it holds a favourite.
    Image& card = ui::Picture(list, "slot" + std::to_string(i + 1), LayoutBox::Rect(0, 0, 1, 1), kSlotCard,
                              style::kRounded);
    Outline& edge = card.gameObject().AddComponent<Outline>();
    edge.effectColor = kSlotInk;
    edge.effectDistance = {5, 5};
    Button& button = card.gameObject().AddComponent<Button>();
    button.targetGraphic = &card;
    Text& caption = ui::Label(card.gameObject(), "label", LayoutBox::Fill(14, 10, 14, 10), "", 40, kSlotInk);
    caption.fontStyle = FontStyle::Bold;
    StarIcon(card.gameObject());
    // The two handles are tested separately, so the sound counter still goes up if only the
    // favourites handler is gone.
    button.onClick.AddListener([handler, unlockables, i] {
      if (handler) handler->PlaySFXFavorites(i);
      if (unlockables) unlockables->IncrementSoundCounter();
    });
    card.gameObject().SetActive(false);
    favorites.favoritesButtonsArray.emplace_back(&card.gameObject());
  }
  // The hint is looked up by the name the list builder gives it, so renaming it there would
  // silently drop this link.
  if (GameObject* panel = build.headerManager->favorites.get())
    if (GameObject* hint = panel->FindChild("favoritesHint")) {
      auto& shown = panel->AddComponent<FavoritesHint>();
      shown.favorites = handler;
      shown.hint = hint;
    }
}

void ModeButtons(MainSceneBuild& build) {
  FavouriteHandler& favorites = *build.favoriteHandler;
  Ref<FavouriteHandler> handler = &favorites;
  Ref<EasterEggAndOtherUnlockables> unlockables = build.unlockablesManager;
  if (favorites.favoritesButton)
    favorites.favoritesButton->onClick.AddListener([handler, unlockables] {
      if (handler) handler->ToggleFavoritesButton();
      if (unlockables) unlockables->FavoritesAchievement();
    });
  if (favorites.shareButton)
    if (Button* share = favorites.shareButton->GetComponent<Button>())
      share->onClick.AddListener([handler] {
        if (handler) handler->ToggleShareButton();
      });
  // The back key and the back button leave a mode, the favourites one first.
  if (Button* back = build.headerManager->backButton.get())
    back->onClick.AddListener([handler] {
      if (handler) handler->BackButtonFavoriteHandler();
    });
}

// Copies the share button out of the favourites handler, so the header must have set it by now.
// The share callback captures the share manager's handle rather than the build, which it may
// outlive.
void Routing(MainSceneBuild& build) {
  auto routing = std::make_shared<ModeRouting>();
  routing->soundManager = build.soundManager;
  routing->favoriteHandler = build.favoriteHandler;
  routing->saveDataManager = build.saveDataManager;
  routing->toastManager = build.toastManager;
  routing->shareButton = build.favoriteHandler->shareButton;
  routing->checkInternetConnection = MainSceneInternetCheck();
  routing->shareSound = [share = build.shareManager](const std::string& key) {
    if (share) share->ShareSound(key);
  };
  ModeRouting::Install(std::move(routing));
}

}  // namespace

// The star starts hidden, and StarIconHandler receives it with the sound's key and the favourites
// handler's object. That handler must therefore exist before any sound button is made.
void AddStarIcon(MainSceneBuild& build, Button& button, const std::string& key) {
  Image& star = StarIcon(button.gameObject());
  star.gameObject().SetActive(false);
  auto& handler = button.gameObject().AddComponent<StarIconHandler>();
  handler.favoriteManager = &build.favoriteHandler->gameObject();
  handler.star = &star.gameObject();
  handler.name = key;
}

void BuildMainSceneFavorites(MainSceneBuild& build) {
  build.favoriteHandler->checkInternetConnection = MainSceneInternetCheck();
  build.favoriteHandler->memesMenu = build.headerManager->memes;
  SlotButtons(build);
  ModeButtons(build);
  Routing(build);
}

}  // namespace vz
