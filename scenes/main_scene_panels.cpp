#include "scenes/main_scene_panels.h"

#include <string>

#include "content/palette.h"
#include "menus/header_manager.h"
#include "online/play_games_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_style.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {

void BuildMainSceneMemes(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& memes = *header.memes;
  motion::CategoryPanel(memes, MainSceneCategoryNamed("memes"), build);

  Image& card = parts::Card(memes, "comingSoon", LayoutBox::Rect(90, 560, 900, 560));
  card.raycastTarget = false;
  Text& title = ui::Label(card.gameObject(), "title", LayoutBox::Rect(40, 70, 820, 120), "Memes are on the way", 60,
                          style::kMemes.header);
  title.fontStyle = FontStyle::Bold;
  Text& body = ui::Label(card.gameObject(), "text", LayoutBox::Rect(60, 220, 780, 250),
                         "Fresh memes from the channel will show up right here.\nCheck back soon, slapper!", 40,
                         Palette::kInk);
  body.lineSpacing = 1.15f;

  GameObject& minibar = *build.memesMiniContainer;
  motion::MemesMiniBar(minibar);
  Image& bar = ui::Picture(minibar, "newMemesBar", LayoutBox::Fill(), style::kMemes.header, style::kRounded);
  bar.raycastTarget = false;
  ui::Label(bar.gameObject(), "label", LayoutBox::Fill(30, 10, 30, 10), "New memes every week", 44, Palette::kOnColour)
      .fontStyle = FontStyle::Bold;
}

void BuildMainSceneGames(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& games = *header.games;

  // A sheet over the main menu. The shade under it takes the taps meant for the cards below, and a
  // tap on it closes the sheet as the back button does (while that is usable, once the sheet is in).
  Image& scrim = ui::Picture(games, "scrim", LayoutBox::Fill(), Color::Clear());
  Button& shade = scrim.gameObject().AddComponent<Button>();
  shade.colors.highlightedColor = shade.colors.pressedColor = Color::White();  // it only dims
  Ref<Button> back = header.backButton;
  shade.onClick.AddListener([back] {
    if (back) back->onClick.Invoke();
  });
  constexpr float kSheetHeight = 1180;
  Image& sheet = ui::Picture(games, "sheet", LayoutBox{{0, 1}, {1, 1}, {0, -kSheetHeight}, {0, 60}}, style::kCard,
                             style::kRounded);
  Text& heading = ui::Label(sheet.gameObject(), "title", LayoutBox::Rect(60, 50, 960, 90), "Play a game", 56,
                            Palette::kInk, TextAnchor::MiddleLeft);
  heading.fontStyle = FontStyle::Bold;

  struct Game {
    const char* name;
    const char* title;
    const char* line;
    void (PlayGamesController::*play)();
    Color accent;
  };
  const Game list[] = {
      {"evadeGameButton", "Evade", "Dodge the slaps as long as you can", &PlayGamesController::Game, style::kReactions.header},
      {"puzzleGameButton", "Match the Pair", "Turn the cards, find the twins", &PlayGamesController::Game2,
       style::kCatchphrases.header},
      {"quizGameButton", "Quiz", "How well do you know the channel?", &PlayGamesController::Game3, style::kMusics.header},
  };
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
    button.onClick.AddListener([controller = build.playGamesController, play = game.play] {
      if (controller) (controller.get()->*play)();
    });
    top += 300 + 30;
  }
  motion::SheetPanel(games, MainSceneCategoryNamed("games"), build);
}

}  // namespace vz
