/*
 * Runs LoadingScript in a small loading scene and checks the order of its work: the puzzle count
 * is reset if the target is the puzzle, the bar goes to 0, then it follows the load until the
 * target scene takes over. StartLoading builds the loading scene and registers the targets, while
 * BarWatcher samples the bar late in each frame so that a test can compare the whole run of
 * values.
 */
#include "app/loading_script.h"

#include <gtest/gtest.h>

#include "app/player_prefs_manager.h"
#include "platform/engine/time.h"
#include "platform/storage/paths.h"
#include "platform/ui/slider.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Records the bar's value at the end of each frame.
class BarWatcher : public Behaviour {
 public:
  Ref<Slider> slider;
  std::vector<float>* values = nullptr;
  void LateUpdate() override { values->push_back(slider->value()); }
};

struct LoadingScriptTest : ::testing::Test {
  test::TempDir dir;
  test::TestEngine t;
  LoadingScript* script = nullptr;
  Slider* slider = nullptr;
  std::vector<float> values;
  int targetSteps = 0;

  void SetUp() override { Paths::SetDataDir(dir.path); }

  void StartLoading(const std::string& target, int puzzleScore) {
    for (const char* name : {"Game2", "MainScene"})
      SceneManager::AddToBuild(name, [this](SceneLoadContext& c) {
        c.scene().CreateObject("content");
        // Cuts the target's load into seven counted steps, so that it spans frames and the bar has
        // a middle value to show.
        for (int i = 0; i < 7; ++i) c.Step([this] { ++targetSteps; });
      });
    t.Load([&](Scene& s) {
      auto& record = s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      record.tempPuzzleScore = puzzleScore;  // as if restored from the file
      auto& bar = s.CreateObject("slider");
      slider = &bar.AddComponent<Slider>();
      // Starts away from zero, so a first sample of 0 shows that the script reset the bar.
      slider->SetValue(0.7f);
      auto& watcher = bar.AddComponent<BarWatcher>();
      watcher.slider = slider;
      watcher.values = &values;
      script = &s.CreateObject("loadingScript").AddComponent<LoadingScript>();
      script->sceneToLoad = target;
      script->slider = slider;
      script->saveDataManager = &record;
    }, "Loading Screen");
  }
  // Works only while the loading scene is active: the target scenes hold just "content", so the
  // lookup would dereference null there.
  PlayerPrefsManager& record() { return *SceneManager::GetActiveScene()->Find("saveDataManager")->GetComponent<PlayerPrefsManager>(); }
};

TEST_F(LoadingScriptTest, TheBarFollowsTheLoadInEveryFrameIncludingTheLastOne) {
  StartLoading("MainScene", 5);
  t.Frame();  // Start: the bar goes to 0 and the load begins
  EXPECT_EQ(record().tempPuzzleScore, 5) << "only the puzzle game resets the count";
  // Gives up after 10 frames, so a load that never ends fails the next check instead of hanging
  // the test.
  for (int i = 0; i < 10 && SceneManager::ActiveSceneName() == "Loading Screen"; ++i) t.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainScene");
  EXPECT_EQ(targetSteps, 7);
  // Builder + 7 steps = 8 units at 4 a frame: 0 at start, then half, then done.
  EXPECT_EQ(values, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

TEST_F(LoadingScriptTest, LoadingThePuzzleGameResetsItsCountBeforeTheBarStarts) {
  StartLoading("Game2", 5);
  t.Frame();
  EXPECT_EQ(record().tempPuzzleScore, 0);
  EXPECT_EQ(values.front(), 0.0f);
}

}  // namespace
}  // namespace vz
