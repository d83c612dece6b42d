/*
 * Builds the match-the-pair screen in one pass: the record and sounds, then a holder, card grid
 * and controller for each level, then the ads, the start button, the bottom bar and the end panel.
 * The three controllers share the same faces, backs, record, sounds and resetter, and a last loop
 * gives each the holders and grids of all levels. Taps go through callbacks to the manager, the
 * resetter or the first controller. The order of creation matters for overlap too: later children
 * of the canvas lie over earlier ones.
 */
#include "scenes/puzzle_scene.h"

#include <array>
#include <string>
#include <vector>

#include "ads/game2_admob_handler.h"
#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "content/content.h"
#include "content/palette.h"
#include "games/puzzle/game2_add_buttons.h"
#include "games/puzzle/game2_controller.h"
#include "games/puzzle/game2_manager.h"
#include "games/puzzle/game2_resetter.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

// The three levels' grids: cards of the pictures' 3:4, as large as the board's area allows.
struct LevelLook {
  // Single cards, not pairs, so the number has to be even.
  int cards;
  int columns;
  Vec2 cell;
  float spacing;
};
// Each grid must fit the 1080 by 1240 board. The third is the largest: 5 * 180 + 4 * 16 = 964 wide
// and 4 * 240 + 3 * 16 = 1008 high.
constexpr std::array<LevelLook, 3> kLevels = {{
    {8, 4, {216, 288}, 24},
    {12, 4, {216, 288}, 24},
    {20, 5, {180, 240}, 16},
}};
constexpr float kBoardTop = 300;
constexpr float kBoardHeight = 1240;
constexpr Color kVeil = Color::Bytes(20, 22, 40);  // the start button's colour; its alpha is the game's
// Deep enough for white captions.
constexpr Color kTeal = Color::Bytes(0, 121, 107);
constexpr Color kDeepOrange = Color::Bytes(191, 54, 12);

// One gap fewer than there are columns, as the outer edges have none: 4 * 216 + 3 * 24 = 936 for
// the first level.
float GridWidth(const LevelLook& look) { return look.columns * look.cell.x + (look.columns - 1) * look.spacing; }
float GridHeight(const LevelLook& look) {
  // Rounds up, so that a part-filled last row still gets its height: 8 cards in 4 columns give 11
  // / 4 = 2 rows, and 9 would give 3.
  const int rows = (look.cards + look.columns - 1) / look.columns;
  return rows * look.cell.y + (rows - 1) * look.spacing;
}

// A card: a picture (its back or face) that takes the tap.
GameObject& Card(GameObject& field) {
  // The 100 by 100 box is only a starting size: the field's GridLayoutGroup sizes the cards by its
  // cellSize.
  Image& image = ui::Picture(field, "card", LayoutBox::Rect(0, 0, 100, 100), Color::White());
  Button& button = image.gameObject().AddComponent<Button>();
  button.targetGraphic = &image;
  return image.gameObject();
}

// The bar's two buttons start at 80 and 560 and are 440 wide, which leaves 40 between them and 80
// at either side.
Button& WideButton(GameObject& parent, const std::string& name, float left, float top, const std::string& caption,
                   Color color, std::function<void()> onClick) {
  return ui::LabelButton(parent, name, LayoutBox::Rect(left, top, 440, 140), caption, 52, color, std::move(onClick));
}

}  // namespace

void BuildPuzzleScene(SceneLoadContext& context) {
  Scene& scene = context.scene();
  PlayerPrefsManager& record = parts::PlayerRecord(scene);
  GameObject& soundObject = scene.CreateObject("soundManager");
  SoundManager& sounds = soundObject.AddComponent<SoundManager>();
  sounds.sfxSource = &soundObject.AddComponent<AudioSource>();

  GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_games.png");
  GameObject& header = ui::Picture(canvas, "header", LayoutBox::Rect(0, 0, 1080, 280), style::kGames.header).gameObject();
  ui::Label(header, "title", LayoutBox::Rect(180, 60, 720, 120), "Match The Pair", 80, Color::White()).fontStyle =
      FontStyle::Bold;
  ui::Label(header, "howTo", LayoutBox::Rect(60, 185, 960, 70), "Find every pair in three rounds, in few guesses",
            38, Color::White());

  const PuzzleCards& cards = Content::Current().puzzleCards();
  std::vector<Sprite> faces;
  // Each face needs a name of its own: two faces sharing one would pass for the same pair.
  for (const PuzzleCards::Card& face : cards.faces()) {
    Sprite sprite = Sprite::FromFile(face.picture);
    sprite.name = face.name;  // the pair's identity
    faces.push_back(sprite);
  }
  std::array<Sprite, 3> backs;
  // Stops at the shorter of the two: backs after the third are ignored, and with fewer than three
  // the remaining sprites stay empty.
  for (std::size_t i = 0; i < backs.size() && i < cards.backs().size(); ++i)
    backs[i] = Sprite::FromFile(cards.backs()[i].picture);

  auto& resetter = scene.CreateObject("resetController").AddComponent<Game2Resetter>();
  auto& manager = scene.CreateObject("sceneManager").AddComponent<Game2Manager>();
  manager.saveDataManager = &record;
  resetter.sceneManager = &manager;

  // Levels 2 and 3 wait hidden; each level's grid lies inside its controller's object, so that
  // showing the controller builds and shows its cards.
  std::array<GameObject*, 3> holders{};
  // Kept beyond the loop, because the wiring at the end gives every controller all three.
  std::array<GameObject*, 3> fields{};
  std::array<Game2Controller*, 3> controllers{};
  for (std::size_t level = 0; level < kLevels.size(); ++level) {
    const LevelLook& look = kLevels[level];
    // Object names count from 1 while the arrays count from 0, so kLevels[0] becomes
    // gameController1 and puzzleField1.
    const std::string number = std::to_string(level + 1);
    GameObject& holder = ui::Panel(canvas, "gameController" + number, LayoutBox::Rect(0, kBoardTop, 1080, kBoardHeight));
    const float width = GridWidth(look), height = GridHeight(look);
    // Centres the grid in its holder: the first level's 936 by 600 leaves (1080 - 936) / 2 = 72 at
    // each side and (1240 - 600) / 2 = 320 above and below.
    GameObject& field = ui::Panel(holder, "puzzleField" + number,
                                  LayoutBox::Rect((1080 - width) / 2, (kBoardHeight - height) / 2, width, height));
    auto& grid = field.AddComponent<GridLayoutGroup>();
    grid.cellSize = look.cell;
    grid.spacing = {look.spacing, look.spacing};
    grid.columns = look.columns;
    auto& adder = field.AddComponent<Game2AddButtons>();
    adder.puzzleField = &field;
    adder.btn = Card;
    // The same LevelLook gives the card count, the columns and the field's size; changing one
    // elsewhere would leave the cards off centre.
    adder.numberOfPuzzles = look.cards;

    auto& controller = holder.AddComponent<Game2Controller>();
    controller.bgImage1 = backs[0];
    controller.bgImage2 = backs[1];
    controller.bgImage3 = backs[2];
    controller.puzzles = faces;
    controller.saveDataManager = &record;
    controller.soundManager = &sounds;
    controller.resetController = &resetter;
    holders[level] = &holder;
    fields[level] = &field;
    controllers[level] = &controller;
    if (level > 0) holder.SetActive(false);
  }
  // The manager, the ads handler and the start button are each tied to the first level's
  // controller.
  manager.game2Controller1 = controllers[0];

  // The ads: the locked start's rewarded video, and the interstitial after a good score.
  GameObject& adsObject = scene.CreateObject("admobHandler");
  auto& ads = adsObject.AddComponent<Game2AdmobHandler>();
  ads.saveDataManager = &record;
  ads.game2Controller = controllers[0];
  // The callbacks keep a Ref and test it on each call, so one that finds it empty does nothing.
  Ref<Game2AdmobHandler> adsRef = &ads;
  for (Game2Controller* controller : controllers) {
    controller->admobHandler = &adsObject;
    controller->showRewardVideo = [adsRef] {
      if (adsRef) adsRef->ShowRewardVideo();
    };
  }
  resetter.game2AdmobHandler = &adsObject;
  resetter.showInterstitial = [adsRef] {
    if (adsRef) adsRef->ShowInterstitial();
  };

  // The start button lies over the first grid: see-through with its caption, or veiled with the
  // padlock while the chosen back is locked.
  Image& startImage = ui::Picture(canvas, "startButton", LayoutBox::Rect(0, kBoardTop, 1080, kBoardHeight), kVeil);
  // Only the alpha is cleared: kVeil's hue stays in place for when the veil is shown, and the
  // image still covers the whole board to take the tap.
  startImage.color.a = 0;
  GameObject& start = startImage.gameObject();
  Button& startButton = start.AddComponent<Button>();
  startButton.targetGraphic = &startImage;
  startButton.colors.highlightedColor = Color::White();  // the veil keeps its look under the mouse
  startButton.colors.pressedColor = Color::White();
  // Centred on the board: 290 + 500 / 2 = 540 and 550 + 140 / 2 = 620, the middles of 1080 and
  // 1240. The locked panel has the same centre.
  GameObject& startText = ui::Picture(start, "startText", LayoutBox::Rect(290, 550, 500, 140), Palette::kAccent,
                                      "Pictures/button_rounded.png")
                              .gameObject();
  startText.GetComponent<Image>()->raycastTarget = false;
  ui::Label(startText, "label", LayoutBox::Fill(), "Tap to start", 60, Color::White()).fontStyle = FontStyle::Bold;
  GameObject& startLocked = ui::Panel(start, "startLocked", LayoutBox::Rect(140, 380, 800, 480));
  ui::Picture(startLocked, "padlock", LayoutBox::Rect(300, 0, 200, 200), Color::White(), "Pictures/icon_lock.png")
      .preserveAspect = true;
  GameObject& why = parts::Card(startLocked, "why", LayoutBox::Rect(0, 230, 800, 220)).gameObject();
  why.GetComponent<Image>()->raycastTarget = false;  // the tap is the start button's
  ui::Label(why, "message", LayoutBox::Fill(24, 16, 24, 16), "The golden back is locked.\nWatch a video to unlock it",
            46, Palette::kInk);
  // The screen begins with the unlocked look; the controllers get both startText and startLocked,
  // so they can swap them.
  startLocked.SetActive(false);

  // The bar under the board.
  Ref<Game2Manager> managerRef = &manager;
  Button& skinButton = WideButton(canvas, "buttonSelectSkin", 80, 1600, "Card back", Palette::kAccent, [managerRef] {
    if (managerRef) managerRef->ChangeSkin();
  });
  Button& restartButton = WideButton(canvas, "buttonRestart", 560, 1600, "Restart", kTeal, [managerRef] {
    if (managerRef) managerRef->Restart();
  });
  // Set here because the buttons are made after the resetter; their taps go to the manager.
  resetter.buttonRestart = &restartButton;
  resetter.buttonSelectSkin = &skinButton;

  // The end panel, over everything but the back button.
  Image& veil = ui::Picture(canvas, "gameOver", LayoutBox::Fill(), Color::Bytes(20, 22, 40, 200));
  GameObject& gameOver = veil.gameObject();
  GameObject& card = parts::Card(gameOver, "panel", LayoutBox::Rect(90, 520, 900, 900)).gameObject();
  ui::Label(card, "wellDone", LayoutBox::Rect(40, 50, 820, 120), "Well done!", 84, Palette::kAccent).fontStyle =
      FontStyle::Bold;
  Text& currentScore = ui::Label(card, "currentScore", LayoutBox::Rect(40, 200, 820, 90), "", 56, Palette::kInk);
  Text& bestScore = ui::Label(card, "bestScore", LayoutBox::Rect(40, 290, 820, 90), "", 48, Palette::kMutedInk);
  Ref<Game2Resetter> resetterRef = &resetter;
  // Posting and the leaderboard go to the resetter, while "Play again" runs the same Restart as
  // the button in the bar.
  ui::LabelButton(card, "postScoreButton", LayoutBox::Rect(110, 430, 680, 130), "Post score", 52, Palette::kAccent,
                  [resetterRef] {
                    if (resetterRef) resetterRef->OnButtonPostToLeaderboardPuzzle();
                  });
  ui::LabelButton(card, "leaderboardButton", LayoutBox::Rect(110, 580, 680, 130), "Leaderboard", 52,
                  kDeepOrange, [resetterRef] {
                    if (resetterRef) resetterRef->OnButtonShowLeaderboardPuzzle();
                  });
  ui::LabelButton(card, "playAgainButton", LayoutBox::Rect(110, 730, 680, 130), "Play again", 52, kTeal,
                  [managerRef] {
                    if (managerRef) managerRef->Restart();
                  });
  gameOver.SetActive(false);

  // A second pass, since the start button, the end panel and the later levels' objects did not
  // exist when the first controller was made. Anything new that the controllers share must be set
  // for all three here.
  for (Game2Controller* controller : controllers) {
    controller->gameController1 = holders[0];
    controller->gameController2 = holders[1];
    controller->gameController3 = holders[2];
    controller->puzzleField1 = fields[0];
    controller->puzzleField2 = fields[1];
    controller->puzzleField3 = fields[2];
    controller->startButton = &start;
    controller->startText = &startText;
    controller->startLocked = &startLocked;
    controller->gameOver = &gameOver;
    controller->currentScore = &currentScore;
    controller->bestScore = &bestScore;
  }
  Ref<Game2Controller> first = controllers[0];
  startButton.onClick.AddListener([first] {
    if (first) first->StartGame();
  });

  // Made last, so that it lies over the end panel and still takes taps while that is shown.
  Button& back = parts::BackButtonWithKey(scene, canvas, [managerRef] {
    if (managerRef) managerRef->Back();
  });
  // Replaces the dark ink that BackButtonWithKey gives the icon.
  back.gameObject().GetComponent<Image>()->color = Color::White();  // on the dark board
}

}  // namespace vz
