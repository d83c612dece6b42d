#pragma once

#include <memory>
#include <string>

#include "frontend/command_line.h"

namespace vz {

class Engine;
class ManualClock;

// Everything the running app owns, and the one place where its services are installed: folders
// and log, the preferences store, the content tables, the toasts, audio, the games service, the
// clip folders, the fonts and their measurements, the haptics (in a window), the engine with its
// clock and the UI, and the build list. The same runtime serves a windowed run (real clock) and a
// headless one (manual clock, simulated audio, deterministic loads).
class AppRuntime {
 public:
  explicit AppRuntime(const CommandLine& line);
  ~AppRuntime();
  AppRuntime(const AppRuntime&) = delete;
  AppRuntime& operator=(const AppRuntime&) = delete;

  // Frames of a headless run: 1/60 s of simulated time, then one frame.
  static constexpr double kSimulatedFrameSeconds = 1.0 / 60;
  void AdvanceSimulatedFrame();
  // One frame on the real clock.
  void Frame();

  Engine& engine();
  bool headless() const { return headless_; }

 private:
  bool headless_;
  ManualClock* manualClock_ = nullptr;
  struct Services;
  std::unique_ptr<Services> services_;
  std::unique_ptr<Engine> engine_;
  struct Ui;
  std::unique_ptr<Ui> ui_;
};

}  // namespace vz
