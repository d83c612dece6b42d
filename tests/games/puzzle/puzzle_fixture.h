/*
 * Builds a three-level card game inside a test engine and gives tests the moves of a player: tap a
 * card, let time pass, play a level or the whole game. The constructor prepares the data
 * directory, the random seed and the loading scenes, then loads the scene through Build, which
 * fills the pointers the helpers read. A tap is only queued as input and needs a frame to take
 * effect, so the playing helpers advance the engine themselves. Pairs and Mismatch look into the
 * controller's dealt deck, so a test knows the right cards without turning them.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "games/puzzle/game2_add_buttons.h"
#include "games/puzzle/game2_controller.h"
#include "games/puzzle/game2_manager.h"
#include "games/puzzle/game2_resetter.h"
#include "platform/engine/random.h"
#include "platform/render/canvas.h"
#include "platform/storage/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/online/recording_games_service.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// The puzzle scene in small: three levels (8, 12 and 20 cards, levels 2 and 3 hidden), the start
// button over them, the end panel, the resetter and the manager, wired as the layout wires them.
// Taps go through the event system, so a card that is not interactable swallows its tap. The
// effects the game asks for are recorded instead of played.
class PuzzleFixture {
 public:
  // Two cards to a face: the levels need 4, 6 and 10 faces, and Build loads ten, enough for the
  // largest.
  static constexpr int kLevelCards[3] = {8, 12, 20};

  // `setRecord` sets the player record as the save file would have it, before the scene starts.
  explicit PuzzleFixture(std::function<void(PlayerPrefsManager&)> setRecord = {}, std::uint64_t seed = 7) {
    // The directory and the seed are set before the load, so that what the scene stores lands in
    // this fixture's own directory and what it draws at random repeats for the same seed.
    Paths::SetDataDir(dir.path);
    Random::InitState(seed);
    // Stub scenes of one object each, so that a change to either name has a scene to land in.
    for (const char* name : {"Loading Screen", "Loading Screen 3"})
      SceneManager::AddToBuild(name, [](SceneLoadContext& c) { c.scene().CreateObject("loading"); });
    t.Load([&](Scene& scene) { Build(scene, setRecord); }, "Game2");
    t.Frame();  // Start
    t.Frame();  // LateStart, one frame later
  }

  // Levels count from 0 here, while the scene names its holders from 1: Level(0) sits on
  // gameController1.
  Game2Controller& Level(int level) { return *controllers[static_cast<std::size_t>(level)]; }
  // The level whose cards are showing: the only active grid.
  int ActiveLevel() const {
    // Asks for activity in the hierarchy, so a level also counts as hidden when a parent of its
    // holder is inactive; -1 means that no level shows.
    for (int i = 0; i < 3; ++i)
      if (controllers[static_cast<std::size_t>(i)]->gameObject().activeInHierarchy()) return i;
    return -1;
  }
  // The position is the index into btns, the same index the deck uses in Pairs. at() throws on a
  // position outside the list instead of reading past it.
  GameObject& Card(int level, int position) {
    return Level(level).btns.at(static_cast<std::size_t>(position))->gameObject();
  }
  Image& CardImage(int level, int position) {
    return *Level(level).btns.at(static_cast<std::size_t>(position))->gameObject().GetComponent<Image>();
  }

  // The queued tap is handled during the frame that follows, so its immediate effects can be
  // checked as soon as this returns.
  void Tap(GameObject& object) {
    EventSystem::QueueTap(t.engine().input(), object);
    t.Frame();
  }
  void TapCard(int level, int position) { Tap(Card(level, position)); }
  // Game time passes frame by frame.
  void Wait(double seconds) { t.Run(seconds); }

  // The positions of each face of the level's deal.
  std::map<std::string, std::vector<int>> Pairs(int level) {
    // Positions are gathered in rising order under each face name: a deal of A B B A gives A {0,
    // 3} and B {1, 2}. The map is sorted by name, so PlayLevel takes the pairs in that order and
    // not in the order of the deal.
    std::map<std::string, std::vector<int>> pairs;
    const auto& deck = Level(level).gamePuzzles;
    for (std::size_t i = 0; i < deck.size(); ++i) pairs[deck[i].name].push_back(static_cast<int>(i));
    return pairs;
  }
  // Two positions that do not make a pair.
  std::pair<int, int> Mismatch(int level) {
    const auto& deck = Level(level).gamePuzzles;
    // Compares the first card with each later one and stops at the first other face: A A B B gives
    // {0, 2}. The failure below does not end the test, so a pair of positions is still returned.
    for (std::size_t i = 1; i < deck.size(); ++i)
      if (deck[i].name != deck[0].name) return {0, static_cast<int>(i)};
    ADD_FAILURE() << "a deck of one face";
    return {0, 1};
  }

  // Plays the level to its end: `wrong` mismatched guesses first, then every pair.
  void PlayLevel(int level, int wrong = 0) {
    // The deck is the same for each guess, so Mismatch names the same two cards every time. They
    // must be tappable again before the next round, which is what the wait is for.
    for (int i = 0; i < wrong; ++i) {
      auto [a, b] = Mismatch(level);
      TapCard(level, a);
      TapCard(level, b);
      Wait(1.05);
    }
    // Pairs returns a copy that lives as long as the loop, so the order of play stays fixed
    // whatever happens to the controller's deck meanwhile.
    for (const auto& [face, positions] : Pairs(level)) {
      TapCard(level, positions[0]);
      TapCard(level, positions[1]);
      Wait(1.05);
    }
    Wait(0.05);  // the next level's controller starts a frame after it is shown
  }
  // The levels must be played in this order, as a later one is hidden until the game reaches it.
  // The 40 cards make 20 pairs, so the waits alone take 21 s of game time, more with wrong
  // guesses.
  void StartAndPlayWholeGame(int wrongOnFirstLevel = 0) {
    Tap(*startButton);
    PlayLevel(0, wrongOnFirstLevel);
    PlayLevel(1);
    PlayLevel(2);
  }

  // The order of these members matters: ui is built from t.engine(), so t comes before it, and
  // destruction runs in reverse, so the directory outlasts the engine that uses it.
  TempDir dir;
  TestEngine t;
  Installed<UiSystem> ui{t.engine()};
  RecordingGamesService games;
  std::vector<std::string> effects;  // the keys the game asked the sound library to play

  // These point to objects that belong to the scene; they are null until Build has run and must
  // not be used once that scene is gone.
  PlayerPrefsManager* record = nullptr;
  std::vector<Game2Controller*> controllers;
  GameObject* startButton = nullptr;
  GameObject* startText = nullptr;
  GameObject* startLocked = nullptr;
  GameObject* gameOver = nullptr;
  Text* currentScore = nullptr;
  Text* bestScore = nullptr;
  Game2Resetter* resetter = nullptr;
  Game2Manager* manager = nullptr;
  Button* restartButton = nullptr;
  Button* skinButton = nullptr;
  // Shared by the three controllers: a request from any level adds one, and no video is shown.
  int rewardRequests = 0;

 private:
  static GameObject& Boxed(GameObject& parent, const char* name, float x, float y, float w, float h) {
    GameObject& o = parent.AddChild(name);
    o.layout = LayoutBox::Rect(x, y, w, h);
    return o;
  }

  void Build(Scene& scene, const std::function<void(PlayerPrefsManager&)>& setRecord) {
    record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
    // An empty std::function would throw if called, hence the check.
    if (setRecord) setRecord(*record);
    auto& sounds = scene.CreateObject("soundManager").AddComponent<SoundManager>();
    // Keys are kept in the order they are asked for, repeats included, so a test can check both
    // sequence and number.
    sounds.routes.push_back([this](const std::string& key, bool) {
      effects.push_back(key);
      return true;
    });
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();

    std::vector<Sprite> faces;
    for (int i = 0; i < 10; ++i) faces.push_back(Sprite::FromFile("Puzzle/face" + std::to_string(i) + ".png"));
    std::vector<GameObject*> holders, fields;
    for (int level = 0; level < 3; ++level) {
      GameObject& holder = Boxed(canvas, ("gameController" + std::to_string(level + 1)).c_str(), 0, 200, 1080, 1200);
      GameObject& field = Boxed(holder, ("puzzleField" + std::to_string(level + 1)).c_str(), 0, 0, 1080, 1200);
      auto& grid = field.AddComponent<GridLayoutGroup>();
      // Five columns take 5 * 150 + 4 * 10 = 790 of the 1080 width, and the 20 cards of the last
      // level make four rows, 630 high, so they fit the field.
      grid.cellSize = {150, 150};
      grid.spacing = {10, 10};
      grid.columns = 5;
      auto& adder = field.AddComponent<Game2AddButtons>();
      adder.puzzleField = &field;
      adder.numberOfPuzzles = kLevelCards[level];
      // The image and the button sit on the same object, because CardImage looks for the image on
      // the button's own object.
      adder.btn = [](GameObject& parent) -> GameObject& {
        GameObject& card = parent.AddChild("card");
        card.AddComponent<Image>();
        card.AddComponent<Button>();
        return card;
      };
      auto& controller = holder.AddComponent<Game2Controller>();
      controller.bgImage1 = Sprite::FromFile("Puzzle/back0.png");
      controller.bgImage2 = Sprite::FromFile("Puzzle/back1.png");
      controller.bgImage3 = Sprite::FromFile("Puzzle/back2.png");
      controller.puzzles = faces;
      controller.saveDataManager = record;
      controller.soundManager = &sounds;
      controllers.push_back(&controller);
      holders.push_back(&holder);
      fields.push_back(&field);
      // Switching off the holder hides the field and its cards along with it, which leaves level 0
      // as the active one at the start.
      if (level > 0) holder.SetActive(false);
    }

    GameObject& start = Boxed(canvas, "startButton", 0, 200, 1080, 1200);
    // Alpha 0 over the same box as the level holders: the button covers the cards without hiding
    // them.
    start.AddComponent<Image>().color = Color::Bytes(255, 255, 255, 0);
    startButton = &start;
    startText = &Boxed(start, "startText", 0, 0, 400, 100);
    startLocked = &Boxed(start, "startLocked", 0, 100, 400, 100);
    startLocked->SetActive(false);

    gameOver = &Boxed(canvas, "gameOver", 0, 0, 1080, 1920);
    currentScore = &Boxed(*gameOver, "currentScore", 0, 0, 1080, 100).AddComponent<Text>();
    bestScore = &Boxed(*gameOver, "bestScore", 0, 100, 1080, 100).AddComponent<Text>();
    gameOver->SetActive(false);

    GameObject& bar = Boxed(canvas, "bar", 0, 1500, 1080, 200);
    GameObject& restart = Boxed(bar, "buttonRestart", 0, 0, 500, 200);
    restart.AddComponent<Image>();
    restartButton = &restart.AddComponent<Button>();
    GameObject& skinObject = Boxed(bar, "buttonSelectSkin", 580, 0, 500, 200);
    skinObject.AddComponent<Image>();
    skinButton = &skinObject.AddComponent<Button>();

    resetter = &scene.CreateObject("resetController").AddComponent<Game2Resetter>();
    resetter->buttonRestart = restartButton;
    resetter->buttonSelectSkin = skinButton;
    manager = &scene.CreateObject("sceneManager").AddComponent<Game2Manager>();
    manager->saveDataManager = record;
    manager->game2Controller1 = controllers[0];
    // Set last because the manager is created after the resetter that refers to it.
    resetter->sceneManager = manager;

    // A second pass, since each controller refers to the holders and fields of all three levels
    // and to the end panel, which did not exist when the first controller was made.
    for (int level = 0; level < 3; ++level) {
      Game2Controller& c = *controllers[static_cast<std::size_t>(level)];
      c.gameController1 = holders[0];
      c.gameController2 = holders[1];
      c.gameController3 = holders[2];
      c.puzzleField1 = fields[0];
      c.puzzleField2 = fields[1];
      c.puzzleField3 = fields[2];
      c.startButton = startButton;
      c.startText = startText;
      c.startLocked = startLocked;
      c.gameOver = gameOver;
      c.currentScore = currentScore;
      c.bestScore = bestScore;
      c.resetController = resetter;
      c.showRewardVideo = [this] { ++rewardRequests; };
    }
    // The listeners capture plain pointers by value, so they stay bound to the objects of this
    // build and not to the fixture's members.
    Game2Controller* first = controllers[0];
    start.AddComponent<Button>().onClick.AddListener([first] { first->StartGame(); });
    Game2Manager* m = manager;
    skinButton->onClick.AddListener([m] { m->ChangeSkin(); });
    restartButton->onClick.AddListener([m] { m->Restart(); });
  }

};

}  // namespace vz::test
