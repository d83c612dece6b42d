#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace vz::test {

// An engine on a manual clock with one live scene built by the test.
class TestEngine {
 public:
  explicit TestEngine(DateTime date = DateTime{2026, 3, 14, 12, 0, 0})
      : clock_(new ManualClock), engine_(std::unique_ptr<Clock>(clock_), date) {
    engine_.SetDeterministic(true);
    Log::Clear();
  }

  // Registers a scene and switches to it (Awake and OnEnable run; Start runs in the next frame).
  Scene& Load(std::function<void(Scene&)> build, const std::string& name = "Test") {
    SceneManager::AddToBuild(name, [build](SceneLoadContext& c) { build(c.scene()); });
    SceneManager::LoadScene(name);
    engine_.Frame();
    return *SceneManager::GetActiveScene();
  }

  void Frame(double seconds = 1.0 / 60) {
    clock_->Advance(seconds);
    engine_.Frame();
  }
  // Frames of 1/60 s until the given simulated time has passed.
  void Run(double seconds) {
    long frames = static_cast<long>(seconds * 60 + 0.5);
    for (long i = 0; i < frames; ++i) Frame();
  }

  Engine& engine() { return engine_; }
  ManualClock& clock() { return *clock_; }

 private:
  ManualClock* clock_;
  Engine engine_;
};

}  // namespace vz::test
