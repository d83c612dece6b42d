/*
 * Builds the puzzle, quiz and evade scenes as registered builders and drives them through taps,
 * keys and clock steps. Set-up points the app at a temporary data directory, registers the scenes
 * and connects the web client and the ad routines to the engine's frames, so requests and ads move
 * on only while a test runs frames. Tests then load a scene by name, look objects up by path and
 * check state, log lines and the active scene's name.
 */
#include <gtest/gtest.h>

#include "ads/game2_admob_handler.h"
#include "app/player_prefs_manager.h"
#include "content/content.h"
#include "games/evade/main.h"
#include "games/puzzle/game2_controller.h"
#include "games/puzzle/game2_resetter.h"
#include "games/quiz/quiz_data_scriptable.h"
#include "games/quiz/quiz_manager.h"
#include "platform/ads/mobile_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/log.h"
#include "platform/net/web_frame_pump.h"
#include "platform/storage/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/evade_scene.h"
#include "scenes/puzzle_scene.h"
#include "scenes/quiz_scene.h"
#include "tests/platform/services/local_backend.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The real game scenes on the manual clock, with the app's content, simulated sound, and the house
// ads of the makers' backend.
class GameScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetDataDir(dir.path);
    ASSERT_TRUE(audio->Open({.simulated = true}));
    // An empty scene under this name is enough, since the tests check only that the back key leads
    // to it, by the active scene's name.
    SceneManager::AddToBuild("Loading Screen", [](SceneLoadContext& c) { c.scene().CreateObject("loading"); });
    SceneManager::AddToBuild("Game2", BuildPuzzleScene);
    SceneManager::AddToBuild("Quiz", BuildQuizScene);
    SceneManager::AddToBuild("Game", BuildEvadeScene);
    // Without these two hooks the backend's answers and the ads' timed steps would not advance
    // with the test's frames, and t.Run would pass time without an ad ever loading.
    PumpWebClientEachFrame(t.engine(), backend.web);
    ads->routines().StepEachFrame(t.engine());
  }
  // Asks for the scene and then runs three frames, so that the switch and the first updates are
  // over before the test looks at anything.
  void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    t.Frame();
    t.Frame();
    t.Frame();
  }
  GameObject& Find(const std::string& path) {
    GameObject* object = SceneManager::GetActiveScene()->Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }

  // The order of these members matters, because they are built from top to bottom and destroyed in
  // reverse. The user interface needs the engine, and the ads need both the backend's address and
  // the temporary directory, so they come last and go first.
  test::TempDir dir;
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  test::Installed<AudioSystem> audio;
  test::Installed<Content> content{Content::Load(Paths::AssetsDir())};
  test::LocalBackend backend;
  test::Installed<MobileAds> ads{backend.base, dir.path / "cache"};

  // The tap is only queued here; the frame after it delivers it. Find looks in the active scene,
  // so objects of another loaded scene need Kept and a tap queued by hand.
  void Tap(const std::string& path) {
    EventSystem::QueueTap(t.engine().input(), Find(path));
    t.Frame();
  }
  // Searches every loaded scene and returns the first match, or null. The ads live outside the
  // active scene, where Find would not see them.
  GameObject* Kept(const std::string& path) {
    for (Scene* scene : t.engine().LoadedScenes())
      if (auto found = scene->FindAll(path); !found.empty()) return found.front();
    return nullptr;
  }
};

TEST_F(GameScenes, AnEvadePadlocksVideoUnlocksItsSkinAndTheRestartShowsTheInterstitialOverTheNewGame) {
  Load("Game");
  t.Run(0.2);  // the rewarded video's load
  Main* game = FindObjectOfType<Main>();
  ASSERT_NE(game, nullptr);
  game->ChangePlayerSkin();  // skin 1, locked
  t.Frame();
  EXPECT_TRUE(Find("lockedImage1").activeSelf());
  EXPECT_FALSE(Find("joystick").activeSelf());
  Tap("lockedImage1");
  ASSERT_NE(Kept("rewardedVideoAd"), nullptr);
  // Long enough for the video to reach its reward. The skin is unlocked before the close button is
  // tapped, so the reward does not depend on closing.
  t.Run(13);
  EXPECT_EQ(FindObjectOfType<PlayerPrefsManager>()->unlocked1, 1);
  EXPECT_FALSE(Find("lockedImage1").activeSelf()) << "unlocked: the padlock goes";
  EXPECT_TRUE(Find("joystick").activeSelf());
  EventSystem::QueueTap(t.engine().input(), *Kept("rewardedVideoAd/closeButton"));
  t.Frame();

  // The panel and its button are switched on directly, which spares the test from playing a game
  // until it is lost.
  Find("gameoverpanel").SetActive(true);
  Find("gameoverpanel/restartButton").SetActive(true);
  Tap("gameoverpanel/restartButton");
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
  // The old pointer is only compared here, never followed, because its scene has been replaced.
  EXPECT_NE(FindObjectOfType<Main>(), game) << "a new game at once";
  EXPECT_EQ(FindObjectOfType<PlayerPrefsManager>()->timesScoreWasSent, 1) << "the restart still counts";
  t.Run(0.2);
  ASSERT_NE(Kept("interstitialAd"), nullptr) << "over the new game";
  EXPECT_NE(Kept("interstitialAd")->scene(), SceneManager::GetActiveScene());
}

TEST_F(GameScenes, ThePuzzleDealsItsFirstLevelFromTheAppsCardsUnderTheStartButton) {
  Load("Game2");
  auto* level1 = Find("gameController1").GetComponent<Game2Controller>();
  ASSERT_NE(level1, nullptr);
  // Eight buttons take eight dealt cards, drawn from a pool of ten.
  EXPECT_EQ(level1->btns.size(), 8u);
  EXPECT_EQ(level1->puzzles.size(), 10u);
  EXPECT_EQ(level1->gamePuzzles.size(), 8u);
  EXPECT_EQ(level1->btns[0]->gameObject().GetComponent<Image>()->sprite.path, "Puzzle/back_classic.png");
  EXPECT_FALSE(Find("gameController2").activeSelf());
  EXPECT_FALSE(Find("gameController3").activeSelf());
  EXPECT_TRUE(Find("startButton").activeSelf());
  EXPECT_FALSE(Find("gameOver").activeSelf());
}

TEST_F(GameScenes, ThePuzzlesAdComponentIsWiredToItsLockedStartAndItsPostAndTheLeaderboardButtonRestarts) {
  // The restart leads to this scene, so it has to be registered before the button is tapped. The
  // other tests do not go there.
  SceneManager::AddToBuild("Loading Screen 3", [](SceneLoadContext& c) { c.scene().CreateObject("loading"); });
  Load("Game2");
  GameObject& adsObject = Find("admobHandler");
  auto* handler = adsObject.GetComponent<Game2AdmobHandler>();
  ASSERT_NE(handler, nullptr);
  auto* level1 = Find("gameController1").GetComponent<Game2Controller>();
  auto* resetter = Find("resetController").GetComponent<Game2Resetter>();
  EXPECT_EQ(handler->game2Controller.get(), level1);
  EXPECT_EQ(level1->admobHandler.get(), &adsObject);
  EXPECT_EQ(resetter->game2AdmobHandler.get(), &adsObject);
  // Both hooks are callable members, and this checks only that something is assigned to them,
  // without showing an ad.
  EXPECT_TRUE(level1->showRewardVideo && resetter->showInterstitial);

  Find("gameOver").SetActive(true);
  EventSystem::QueueTap(t.engine().input(), Find("gameOver/leaderboardButton"));
  t.Frame();
  EXPECT_TRUE(Log::Contains("Leaderboard screen requested: leaderboard_slappers_puzzle_solvers"));
  // The first frame handles the tap and writes the log line; the scene change has taken effect
  // after this second one.
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen 3");
}

TEST_F(GameScenes, TheQuizLoadsItsQuestionsAndPlaysItsMenuMusic) {
  Load("Quiz");
  auto* manager = Find("quizManager").GetComponent<QuizManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->quizDataList.size(), 1u);
  // A lower bound, so that questions can be added to the content without touching the test.
  EXPECT_GE(manager->quizDataList[0]->questions.size(), 40u);
  EXPECT_TRUE(Find("mainMenu").activeSelf());
  EXPECT_FALSE(Find("gamePanel").activeSelf());
  EXPECT_EQ(SceneManager::GetActiveScene()->Find("quizUnavailable"), nullptr);
  auto* music = Find("soundManager").GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
}

// A quiz file that cannot be read leaves the scene with a message and its back button: no menu,
// nothing to start, and the back key still leads home.
TEST_F(GameScenes, AQuizThatCannotBeReadSaysSoAndKeepsTheWayBack) {
  // The fixture loaded its content when it was built, so the empty directory affects what is read
  // from here on. The path is shared by the whole process, so it is put back straight after the
  // load, before any check can leave the test early.
  const std::filesystem::path assets = Paths::AssetsDir();
  Paths::SetAssetsDir(dir.path / "no assets");
  Log::Clear();
  Load("Quiz");
  Paths::SetAssetsDir(assets);
  GameObject& panel = Find("quizUnavailable");
  EXPECT_TRUE(panel.activeInHierarchy());
  const Text* message = Find("quizUnavailable/message").GetComponent<Text>();
  EXPECT_NE(message->text.find("quiz.json is missing"), std::string::npos) << message->text;
  EXPECT_EQ(SceneManager::GetActiveScene()->Find("Start Button"), nullptr);
  EXPECT_TRUE(Log::Contains("The quiz cannot be played: quiz.json is missing"));
  EXPECT_TRUE(Find("backButton").activeInHierarchy());
  EXPECT_TRUE(Find("quizUnavailable/menuButton").activeInHierarchy());
  // Press and release are queued together and arrive in the same frame; the second frame below
  // lets the scene change finish.
  t.engine().input().QueueKey(Key::Escape, true);
  t.engine().input().QueueKey(Key::Escape, false);
  t.Frame();
  t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading Screen");
}

}  // namespace
}  // namespace vz
