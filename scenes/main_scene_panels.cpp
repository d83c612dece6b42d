/*
 * Fills two of the panels that HeaderManager already holds: the memes, with their feed and counter
 * bar, and the games. The feed sits outside its panel and gets the picture, mark, button and
 * counter it works on through its fields; the next button and the first opening of the memes both
 * call its ShowMeme. The favourites handler is given a function that shares the meme on screen
 * once the connection check has answered. In the games sheet a tap on a card calls one member
 * function of PlayGamesController. The managers these parts use have to be in the build struct
 * beforehand, since their Refs are copied here.
 */
#include "scenes/main_scene_panels.h"

#include <string>

#include "ads/admob_handler.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "menus/toasts/show_toast.h"
#include "online/play_games_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_style.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"
#include "sharing/meme_manager.h"
#include "sharing/share_manager.h"

namespace vz {
namespace {

constexpr const char* kShareMemeNeedsInternet = "Internet connection required to share memes";

}  // namespace

void BuildMainSceneMemes(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& memes = *header.memes;
  // The category's entry names the two animator states, so the name given here has to match the
  // one in the category table.
  motion::CategoryPanel(memes, MainSceneCategoryNamed("memes"), build);

  // The meme on its card, the new-meme mark at its corner, the next button under it.
  constexpr float kCardTop = style::kHeaderHeight + 40, kCardHeight = 1008, kInset = 24;
  // The card spans from kCardTop to kCardTop + 1008, and the next button is placed from the same
  // two constants, 40 below it. Changing the card's height moves the button along.
  Image& card = parts::Card(memes, "memeCard", LayoutBox::Rect(style::kMargin, kCardTop, 1080 - 2 * style::kMargin, kCardHeight));
  card.raycastTarget = false;
  Image& picture = ui::Picture(card.gameObject(), "meme", LayoutBox::Fill(kInset, kInset, kInset, kInset), Color::White());
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  Image& mark = ui::Picture(card.gameObject(), "newMemeWarningOnMeme", LayoutBox::Rect(kInset + 12, kInset + 12, 170, 76),
                            style::kMemes.header, style::kRounded);
  mark.raycastTarget = false;
  ui::Label(mark.gameObject(), "label", LayoutBox::Fill(), "NEW", 40, Palette::kOnColour).fontStyle = FontStyle::Bold;
  mark.gameObject().SetActive(false);

  // On a holder that is always active: the feed starts with the scene and follows the list and
  // the unlock every frame, whether or not its panel is shown.
  GameObject& holder = build.canvas->AddChild("memeManager");
  MemeManager& feed = holder.AddComponent<MemeManager>();
  Ref<MemeManager> feedRef = &feed;
  feed.meme = &picture;
  feed.newMemeWarningOnMeme = &mark.gameObject();
  feed.saveDataManager = build.saveDataManager;
  // The remote config is reached through the online component, so without that component the feed
  // keeps its field unset.
  if (build.playGamesController) feed.remoteConfig = build.playGamesController->firebaseRemoteConfig;
  // Copies the Ref to the ad handler instead of keeping the build struct, so the feed does not
  // depend on how long that struct lives.
  feed.showInterstitial = [ads = build.admobHandler] {
    if (ads) ads->ShowInterstitial();
  };
  Button& next = ui::LabelButton(memes, "buttonNext", LayoutBox::Rect(style::kMargin, kCardTop + kCardHeight + 40, 1080 - 2 * style::kMargin, 140),
                                 "Next meme", 50, style::kMemes.header, [feedRef] {
                                   if (feedRef) feedRef->ShowMeme();
                                 });
  feed.buttonNext = &next;
  // Seeing every meme unlocks the Italian list's big-pipi sound, laid out with its locked twin.
  feed.bigPipi = build.canvas->FindDescendant("big_pipi");
  // Both twins are looked up by name among the canvas's present descendants, so the Italian list
  // has to be laid before this runs.
  feed.lockedBigPipi = build.canvas->FindDescendant("lockedBigPipi");

  // While the memes are shown, the header's share button shares the meme on screen.
  if (FavouriteHandler* favorites = build.favoriteHandler.get())
    favorites->shareShownMeme = [favoritesRef = Ref<FavouriteHandler>(favorites), feedRef, share = build.shareManager] {
      // checkInternetConnection is itself a callable that may be unset; without it nothing is
      // shared and no toast appears.
      if (!favoritesRef || !favoritesRef->checkInternetConnection) return;
      favoritesRef->StartCoroutine(favoritesRef->checkInternetConnection([favoritesRef, feedRef, share](bool connected) {
        // The answer comes through a coroutine, possibly after objects have gone, so the Refs are
        // tested again here.
        if (!favoritesRef) return;
        if (!connected) {
          if (favoritesRef->toastManager) favoritesRef->toastManager->showToast(kShareMemeNeedsInternet);
          return;
        }
        // The meme is read when the check answers, not when share is tapped. If the next button
        // changes the meme in between, the newer one is shared, which is the one the user sees.
        favoritesRef->currentMeme = feedRef ? feedRef->CurrentMeme() : std::string();
        if (share) share->ShareImage(favoritesRef->currentMeme);
      }));
    };
  // Opening the memes shows one at once; later openings keep the one on screen.
  if (header.memesButton)
    header.memesButton->onClick.AddListener([feedRef] {
      // An empty sprite means that no meme has been shown yet. Without this test, each opening
      // would move the feed on by one.
      if (feedRef && feedRef->meme && feedRef->meme->sprite.Empty()) feedRef->ShowMeme();
    });
  build.memeManager = &feed;

  // The bar is no child of the memes panel, so it needs movements of its own; MemesMiniBar also
  // puts it at its hidden place below the screen.
  GameObject& minibar = *build.memesMiniContainer;
  motion::MemesMiniBar(minibar);
  Image& bar = ui::Picture(minibar, "newMemesBar", LayoutBox::Fill(), style::kMemes.header, style::kRounded);
  bar.raycastTarget = false;
  // The question marks stand until a count is written into this label.
  Text& counter = ui::Label(bar.gameObject(), "newMemesText", LayoutBox::Fill(30, 10, 30, 10), "Unseen Memes: ??", 44,
                            Palette::kOnColour);
  counter.fontStyle = FontStyle::Bold;
  feed.newMemesText = &counter;
}

// Builds the shade, then the sheet over it, then a row for each entry of a local table. The
// animation is added last, and it addresses two children by the names "scrim" and "sheet", so
// renaming either one here means changing SheetPanel as well.
void BuildMainSceneGames(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& games = *header.games;

  // A sheet over the main menu. The shade under it takes the taps meant for the cards below, and a
  // tap on it closes the sheet as the back button does (while that is usable, once the sheet is in).
  Image& scrim = ui::Picture(games, "scrim", LayoutBox::Fill(), Color::Clear());
  Button& shade = scrim.gameObject().AddComponent<Button>();
  shade.colors.highlightedColor = shade.colors.pressedColor = Color::White();  // it only dims
  // Taken from the header now, so the header's back button has to be set before the games are
  // built.
  Ref<Button> back = header.backButton;
  shade.onClick.AddListener([back] {
    if (back) back->onClick.Invoke();
  });
  constexpr float kSheetHeight = 1180;
  // Anchored to the bottom edge: the top lies 1180 above it and the bottom 60 past it, so the
  // lower rounded corners sink below the screen.
  Image& sheet = ui::Picture(games, "sheet", LayoutBox{{0, 1}, {1, 1}, {0, -kSheetHeight}, {0, 60}}, style::kCard,
                             style::kRounded);
  Text& heading = ui::Label(sheet.gameObject(), "title", LayoutBox::Rect(60, 50, 960, 90), "Play a game", 56,
                            Palette::kInk, TextAnchor::MiddleLeft);
  heading.fontStyle = FontStyle::Bold;

  struct Game {
    const char* name;
    const char* title;
    const char* line;
    // The controller's operation for this game, kept as a member pointer so that one listener body
    // serves all the rows.
    void (PlayGamesController::*play)();
    Color accent;
  };
  const Game list[] = {
      {"evadeGameButton", "Evade", "Dodge the slaps as long as you can", &PlayGamesController::Game, style::kReactions.header},
      {"puzzleGameButton", "Match the Pair", "Turn the cards, find the twins", &PlayGamesController::Game2,
       style::kCatchphrases.header},
      {"quizGameButton", "Quiz", "How well do you know the channel?", &PlayGamesController::Game3, style::kMusics.header},
  };
  // Rows are 300 high with 30 between them, so they start at 170, 500 and 830, and the last ends
  // at 1130, within the sheet's 1180. A fourth would need a taller sheet.
  float top = 170;
  for (const Game& game : list) {
    Image& row = ui::Picture(sheet.gameObject(), game.name, LayoutBox::Rect(style::kMargin, top, 1080 - 2 * style::kMargin, 300),
                             Color::Bytes(244, 245, 250), style::kRounded);
    Button& button = row.gameObject().AddComponent<Button>();
    button.targetGraphic = &row;
    button.colors.pressedColor = Color::Bytes(214, 220, 236);
    ui::Picture(row.gameObject(), "accent", LayoutBox::Rect(36, 40, 220, 220), game.accent, style::kRounded)
        .raycastTarget = false;
    Image& play = ui::Picture(row.gameObject(), "icon", LayoutBox::Rect(86, 90, 120, 120), Palette::kOnColour,
                              style::kIconPlay);
    play.preserveAspect = true;
    play.raycastTarget = false;
    Text& title = ui::Label(row.gameObject(), "title", LayoutBox::Rect(296, 60, 660, 100), game.title, 58,
                            Palette::kInk, TextAnchor::MiddleLeft);
    title.fontStyle = FontStyle::Bold;
    ui::Label(row.gameObject(), "subtitle", LayoutBox::Rect(296, 160, 660, 80), game.line, 36, Palette::kMutedInk,
              TextAnchor::MiddleLeft);
    // The member pointer is copied into the listener, because the table is local and is gone when
    // a tap comes.
    button.onClick.AddListener([controller = build.playGamesController, play = game.play] {
      if (controller) (controller.get()->*play)();
    });
    top += 300 + 30;
  }
  motion::SheetPanel(games, MainSceneCategoryNamed("games"), build);
}

}  // namespace vz
