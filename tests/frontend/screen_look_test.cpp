#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/app_runtime.h"
#include "frontend/automation_commands.h"
#include "frontend/online_commands.h"
#include "frontend/scene_drawing.h"
#include "frontend/script_runner.h"
#include "menus/background_scroller.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/system/toast_service.h"
#include "content/palette.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_pass.h"
#include "scenes/main_scene_style.h"
#include "tests/frontend/render_test_support.h"
#include "tests/frontend/text_contrast.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// The whole app, headless on the simulated clock, driven by automation script lines as a user
// would drive it, with `expect-readable`: every text now on screen reads against what is behind it.
class App {
 public:
  explicit App(DateTime date = DateTime{2026, 3, 14, 12, 0, 0})
      : runtime_(Line(dir_, date)), runner_([this] { runtime_.AdvanceSimulatedFrame(); }, out_) {
    AddAutomationCommands(runner_, out_);
    AddOnlineCommands(runner_);
    runner_.AddCommand("expect-readable", [this](const ScriptRunner::Words&) {
      std::string faults;
      for (const std::string& fault : test::UnreadableTexts(target_, drawing_.Build())) faults += "\n  " + fault;
      return faults.empty() ? std::string() : "texts that do not read:" + faults;
    });
    runtime_.AdvanceSimulatedFrame();
  }

  // Empty when every line passed, else the failing line and why.
  std::string Run(const std::string& script) {
    std::string error;
    return runner_.Run(script, error) ? std::string() : error;
  }
  void Frame() { runtime_.AdvanceSimulatedFrame(); }
  // Frames until the named screen is the active one; false when it does not come.
  bool FramesUntil(const std::string& scene) {
    for (int i = 0; i < 600 && SceneManager::ActiveSceneName() != scene; ++i) Frame();
    return SceneManager::ActiveSceneName() == scene;
  }
  std::uint64_t FrameSignature() { return drawing_.Build().Signature(); }
  // What the canvases draw, without the worlds behind them.
  std::uint64_t UiSignature() {
    DrawList list;
    UiPass().Build(list);
    return list.Signature();
  }
  // The frame, drawn as the window draws it.
  test::OffscreenTarget& Drawn() {
    target_.Draw(drawing_.Build());
    return target_;
  }

 private:
  static CommandLine Line(const test::TempDir& dir, DateTime date) {
    CommandLine line;
    line.headless = true;
    line.dataDir = (dir.path / "data").string();
    line.cacheDir = (dir.path / "cache").string();
    line.configFile = (dir.path / "config.toml").string();
    line.date = date;
    line.seed = 1;
    return line;
  }

  test::TempDir dir_;
  AppRuntime runtime_;
  std::ostringstream out_;
  ScriptRunner runner_;
  test::OffscreenTarget target_;
  SceneDrawing drawing_;
};

// Every screen a user meets, one after the other, each measured once it has settled.
TEST(ScreenLook, EveryTextOfEveryScreenReadsAgainstWhatIsBehindIt) {
  App app;
  ASSERT_TRUE(test::OffscreenTarget().Ready());
  struct Step {
    const char* screen;
    const char* script;
  };
  const Step steps[] = {
      {"start screen", "wait 1.2"},
      {"loading screen", "tap startButton\nframes 2"},
      {"the first start's tutorial", "wait 2\nexpect-scene MainScene\nwait 1"},
      {"its last page", "tap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\nwait 0.5"},
      {"main menu, signed in", "tap tutorialMenu/signInButton\nwait 1\nexpect-text loginText \"Logout\""},
      {"the side menu", "tap sideMenuButton\nwait 1"},
      {"the achievements", "tap buttonAchievements\nwait 1"},
      {"a leaderboard", "key escape\nwait 0.5\npost-score evade 42\nshow-leaderboard evade\nwait 1"},
      {"main menu", "key escape\nwait 0.5\nkey escape\nwait 1\nexpect-active sideMenu false"},
      {"catchphrases", "tap catchphrasesButton\nwait 2.5"},
      {"reactions", "key escape\nwait 2.5\ntap reactionsButton\nwait 2.5"},
      {"musics", "key escape\nwait 2.5\ntap musicsButton\nwait 2.5"},
      {"musics, a track playing", "tap musics/pokemon\nwait 1"},
      {"musics, the track paused", "tap musics/pausePlayButtonMusic\nwait 0.5"},
      {"Italian", "tap musics/stopButtonMusic\nkey escape\nwait 2.5\ntap italianButton\nwait 2.5"},
      {"therapy time", "key escape\nwait 2.5\ntap therapyButton\nwait 2.5"},
      {"favourites", "key escape\nwait 2.5\ntap headerButtonContainer/favoritesButton\nwait 2.5"},
      {"memes", "key escape\nwait 2.5\ntap memesButton\nwait 2.5"},
      {"games", "key escape\nwait 2.5\ntap headerButtonContainer/gamesButton\nwait 2.5"},
      {"a game", "tap games/evadeGameButton\nwait 2\nexpect-scene Game"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.screen);
    ASSERT_EQ(app.Run(step.script), "");
    EXPECT_EQ(app.Run("expect-readable"), "");
  }
  Service<ToastService>::Get()->Show("Favorites list is full", ToastDuration::Long);
  SCOPED_TRACE("a toast");
  EXPECT_EQ(app.Run("wait 1\nexpect-readable"), "");
}

// With no sound device the header marks it under the title, readable on the main menu's header
// and on every category's.
TEST(ScreenLook, TheNoSoundDeviceMarkReadsOnEveryHeader) {
  App app;
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  ASSERT_TRUE(Service<AudioSystem>::Get()->Open({}));
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(app.Run("wait 1.2\ntap startButton\nwait 2\nexpect-active headerObject/noSoundDeviceMark true"), "");
  EXPECT_EQ(app.Run("expect-readable"), "");
  for (const char* category : {"catchphrasesButton", "reactionsButton", "musicsButton", "italianButton", "therapyButton"}) {
    SCOPED_TRACE(category);
    ASSERT_EQ(app.Run(std::string("tap ") + category + "\nwait 2.5\nexpect-active headerObject/noSoundDeviceMark true"), "");
    EXPECT_EQ(app.Run("expect-readable"), "");
    ASSERT_EQ(app.Run("key escape\nwait 2.5"), "");
  }
}

// The repeat button off is its repeat icon dimmed to grey on the player's white, whole and with
// nothing around it (no trace of the see-through disc); on, the white icon on the accent's disc.
TEST(ScreenLook, TheRepeatButtonShowsAClearIconOffAndOn) {
  App app;
  ASSERT_EQ(app.Run("wait 1.2\ntap startButton\nwait 3\ntap tutorialMenu/skipButton\nwait 1\ntap musicsButton\nwait 2.5\n"
                    "tap musics/pokemon\nwait 1"),
            "");
  struct Case {
    const char* state;
    const char* script;
    Color icon, around;
    bool discShows;  // else the disc's edge must leave no trace
  };
  const Case cases[] = {
      {"off", "", Palette::kRepeatOffIcon, style::kCard, false},
      {"on", "tap musics/loopButtonMusic\nwait 1", Palette::kRepeatOnIcon, Palette::kRepeatOnButton, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_EQ(app.Run(c.script), "");
    const Rect disc = Layout::WorldRect(*SceneManager::GetActiveScene()->Find("loopButtonMusic"));
    const Rect icon = Layout::WorldRect(*SceneManager::GetActiveScene()->Find("loopButtonMusicIcon"));
    test::OffscreenTarget& frame = app.Drawn();
    auto bytes = [](const Color& color) {
      return SDL_Color{static_cast<Uint8>(color.r * 255 + 0.5f), static_cast<Uint8>(color.g * 255 + 0.5f),
                       static_cast<Uint8>(color.b * 255 + 0.5f), 255};
    };
    EXPECT_GE(test::ContrastRatio(c.icon, c.around), test::kGraphicContrast);
    // The icon's strokes fill a good share of its box in its own colour.
    const int strokes = frame.CountNear(icon, bytes(c.icon), 24);
    EXPECT_GT(strokes, icon.width * icon.height * frame.Scale() * frame.Scale() / 5);
    // Above and below the icon nothing but what lies around it: off, out past the disc's edge; on,
    // within the disc.
    const float reach = c.discShows ? 16 : icon.y - disc.y + 6;
    for (const Rect& band : {Rect{icon.x, icon.y - reach, icon.width, reach}, Rect{icon.x, icon.yMax(), icon.width, reach}})
      EXPECT_EQ(frame.Count(band, [&](SDL_Color p) { return !test::OffscreenTarget::Near(p, bytes(c.around), 4); }), 0);
  }
}

// The three games, screen by screen, as their scenario scripts play them.
TEST(ScreenLook, EveryTextOfTheGamesReadsAgainstWhatIsBehindIt) {
  App app;
  ASSERT_TRUE(test::OffscreenTarget().Ready());
  struct Step {
    const char* screen;
    const char* script;
  };
  const Step steps[] = {
      {"puzzle start", "wait 1.2\ntap startButton\nwait 2\ntap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\n"
                       "tap tutorialMenu/nextButton\ntap tutorialMenu/signInButton\nwait 1\n"
                       "tap headerButtonContainer/gamesButton\nwait 2.5\ntap games/puzzleGameButton\nwait 3\nexpect-scene Game2"},
      {"puzzle, the golden back locked", "tap buttonSelectSkin\ntap buttonSelectSkin\nwait 0.5"},
      {"puzzle, a card turned", "tap buttonSelectSkin\ntap startButton\ntap gameController1/0\nwait 0.5"},
      {"quiz menu", "key escape\nwait 3\ntap headerButtonContainer/gamesButton\nwait 2.5\n"
                    "tap games/quizGameButton\nwait 3\nexpect-scene Quiz"},
      // Seed 5 draws these questions first (tests/frontend/scripts/quiz_game.txt).
      {"quiz question", "seed 5\ntap \"Start Button\"\nwait 1"},
      {"quiz, a wrong answer", "tap \"gamePanel/Bass Is Life\""},
      {"quiz end", "wait 0.5\ntap \"gamePanel/5 seconds\"\nwait 0.5\ntap gamePanel/1\nwait 0.5\n"
                   "expect-active gameOverPanel true"},
      {"evade, a locked skin", "key escape\nwait 3\ntap headerButtonContainer/gamesButton\nwait 2.5\n"
                               "tap games/evadeGameButton\nwait 3\nexpect-scene Game\ntap skinButton\nwait 0.5"},
      {"evade, the games menu", "tap gamesMenuButton\nwait 0.5\nexpect-active achievements true"},
      {"evade, a run", "tap gamesMenuBackground\nwait 0.5\n"
                       "tap skinButton\ntap skinButton\ntap skinButton\ntap skinButton\ndrag joystick 0 -100 2\n"
                       "wait 3\nexpect-active score true"},
      {"evade, game over", "wait 60\nexpect-active gameoverpanel true\nwait 0.5"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.screen);
    ASSERT_EQ(app.Run(step.script), "");
    EXPECT_EQ(app.Run("expect-readable"), "");
  }
}

// A screen is drawn right after the frame that switched to it, before a frame of its own ran, so
// that frame must already look as the screen goes on to look, whichever way the user came. The
// loading screens' bars move from frame to frame; their track keeps its look. The evade game's
// world moves by itself (its character turns on the start screen); its canvas keeps its look.
TEST(ScreenLook, TheFrameThatShowsAScreenFirstLooksAsTheNextOne) {
  App app;
  struct Case {
    const char* way;
    const char* script;
    const char* screen;
    bool worldMoves = false;
  };
  const Case cases[] = {
      {"at start", "", "Start Screen"},
      {"the start button", "wait 1.2\ntap startButton", "Loading Screen"},
      {"loaded", "", "MainScene"},
      {"a game from the games sheet",
       "wait 1\ntap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\ntap tutorialMenu/nextButton\n"
       "tap tutorialMenu/signInButton\nwait 1\ntap headerButtonContainer/gamesButton\nwait 2.5\ntap games/evadeGameButton",
       "Loading Screen 2"},
      {"loaded", "", "Game", true},
      {"back from the game", "key escape", "Loading Screen"},
      {"loaded again", "", "MainScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + ", " + c.way);
    ASSERT_EQ(app.Run(c.script), "");
    ASSERT_TRUE(app.FramesUntil(c.screen));
    if (GameObject* track = SceneManager::GetActiveScene()->Find("slider")) {
      const Color first = track->GetComponent<Image>()->DrawColor();
      app.Frame();
      EXPECT_EQ(track->GetComponent<Image>()->DrawColor(), first);
      EXPECT_EQ(first.a, 1.0f);
      continue;
    }
    // The soundboard's backdrop drifts by design; the rest of the screen is what must be settled.
    if (GameObject* drift = SceneManager::GetActiveScene()->Find("backgroundDrift"))
      drift->GetComponent<BackgroundScroller>()->enabled = false;
    if (c.worldMoves) {
      const std::uint64_t first = app.UiSignature();
      app.Frame();
      EXPECT_EQ(app.UiSignature(), first);
      continue;
    }
    const std::uint64_t first = app.FrameSignature();
    app.Frame();
    EXPECT_EQ(app.FrameSignature(), first);
  }
}

}  // namespace
}  // namespace vz
