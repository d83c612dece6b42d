#include "scenes/main_scene_panels.h"

#include <string>

#include "menus/header_manager.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

Image& Card(GameObject& parent, const std::string& name, const LayoutBox& box) {
  Image& card = ui::Picture(parent, name, box, style::kCard, style::kRounded);
  Outline& shadow = card.gameObject().AddComponent<Outline>();
  shadow.effectColor = style::kCardShadow;
  shadow.effectDistance = {3, 4};
  return card;
}

}  // namespace

void BuildMainSceneMemes(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& memes = *header.memes;
  motion::CategoryPanel(memes, MainSceneCategoryNamed("memes"), build);

  Image& card = Card(memes, "comingSoon", LayoutBox::Rect(90, 560, 900, 560));
  card.raycastTarget = false;
  Text& title = ui::Label(card.gameObject(), "title", LayoutBox::Rect(40, 70, 820, 120), "Memes are on the way", 60,
                          style::kMemes.header);
  title.fontStyle = FontStyle::Bold;
  Text& body = ui::Label(card.gameObject(), "text", LayoutBox::Rect(60, 220, 780, 250),
                         "Fresh memes from the channel will show up right here.\nCheck back soon, slapper!", 40,
                         style::kInk);
  body.lineSpacing = 1.15f;

  GameObject& minibar = *build.memesMiniContainer;
  motion::MemesMiniBar(minibar);
  Image& bar = ui::Picture(minibar, "newMemesBar", LayoutBox::Fill(), style::kMemes.header, style::kRounded);
  bar.raycastTarget = false;
  ui::Label(bar.gameObject(), "label", LayoutBox::Fill(30, 10, 30, 10), "New memes every week", 44, style::kOnColour)
      .fontStyle = FontStyle::Bold;
}

void BuildMainSceneGames(MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  GameObject& games = *header.games;
  motion::CategoryPanel(games, MainSceneCategoryNamed("games"), build);

  struct Game {
    const char* name;
    const char* title;
    const char* line;
    const char* loadingScene;
    Color accent;
  };
  const Game list[] = {
      {"evadeGameButton", "Evade", "Dodge the slaps as long as you can", "Loading Screen 2", style::kReactions.header},
      {"puzzleGameButton", "Match the Pair", "Turn the cards, find the twins", "Loading Screen 3",
       style::kCatchphrases.header},
      {"quizGameButton", "Quiz", "How well do you know the channel?", "Loading Screen 4", style::kMusics.header},
  };
  float top = style::kHeaderHeight + 90;
  for (const Game& game : list) {
    Image& card = Card(games, game.name, LayoutBox::Rect(style::kMargin, top, 1080 - 2 * style::kMargin, 330));
    Button& button = card.gameObject().AddComponent<Button>();
    button.targetGraphic = &card;
    button.colors.pressedColor = style::kGames.overlay;
    button.colors.pressedColor.a = 1;
    ui::Picture(card.gameObject(), "accent", LayoutBox::Rect(40, 40, 250, 250), game.accent, style::kRounded)
        .raycastTarget = false;
    Image& play = ui::Picture(card.gameObject(), "icon", LayoutBox::Rect(100, 100, 130, 130), style::kOnColour,
                              style::kIconPlay);
    play.preserveAspect = true;
    play.raycastTarget = false;
    Text& title = ui::Label(card.gameObject(), "title", LayoutBox::Rect(330, 70, 640, 100), game.title, 60,
                            style::kInk, TextAnchor::MiddleLeft);
    title.fontStyle = FontStyle::Bold;
    ui::Label(card.gameObject(), "subtitle", LayoutBox::Rect(330, 170, 640, 90), game.line, 36, style::kMutedInk,
              TextAnchor::MiddleLeft);
    std::string target = game.loadingScene;
    button.onClick.AddListener([target] { SceneManager::LoadScene(target); });
    top += 330 + 48;
  }
}

}  // namespace vz
