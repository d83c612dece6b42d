#include "frontend/app_runtime.h"

#include <unistd.h>

#include "frontend/app_version.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/settings.h"
#include "platform/system/toast_service.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/ui_system.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/engine/time.h"
#include "scenes/build_list.h"

namespace vz {

// Outlive the engine: components talk to them until their scene ends.
struct AppRuntime::Services {
  ToastService toasts;
  AudioSystem audio;
};

AppRuntime::AppRuntime(const CommandLine& line) : headless_(line.headless), services_(std::make_unique<Services>()) {
  if (!line.dataDir.empty()) Paths::SetDataDir(line.dataDir);
  if (!line.cacheDir.empty()) Paths::SetCacheDir(line.cacheDir);
  if (!line.configFile.empty()) Paths::SetConfigFile(line.configFile);
  if (Paths::EnsureExist()) Log::SetFile(Paths::DataDir() / "voskozarn.log");
  // Marks where a run begins in a log that holds several, and what built it.
  Log::Info(std::string(kAppName) + " " + kAppVersion + " started (" + (headless_ ? "headless" : "window") +
            ", process " + std::to_string(::getpid()) + ")");
  Settings::Load(Paths::ConfigFile());

  store_ = std::make_unique<PreferencesStore>(Paths::DataDir() / "preferences.db");
  PlayerPrefs::Use(store_.get());

  Random::InitState(line.seed.value_or(static_cast<unsigned long long>(DateTime::LocalNow().ToSeconds())));

  DateTime start = line.date.value_or(DateTime::LocalNow());
  if (headless_) {
    auto clock = std::make_unique<ManualClock>();
    manualClock_ = clock.get();
    engine_ = std::make_unique<Engine>(std::move(clock), start);
    engine_->SetDeterministic(true);
  } else {
    engine_ = std::make_unique<Engine>(std::make_unique<SteadyClock>(), start);
  }
  engine_->AddPhaseHook(FramePhase::EndOfFrame, [store = store_.get()] { store->Commit(); });
  engine_->AddPhaseHook(FramePhase::EndOfFrame,
                        [toasts = &services_->toasts] { toasts->Advance(Time::UnscaledDeltaTime()); });

  UiSystem::Install(*engine_);
  // Labels wrap by the fonts they are drawn with, in a window and headless alike.
  TtfTextMetrics::Install();
  AudioSystem::Options audioOptions;
  audioOptions.simulated = headless_;
  services_->audio.Open(audioOptions);

  RegisterBuildList();
  SceneManager::LoadScene(0);
}

AppRuntime::~AppRuntime() {
  engine_.reset();  // components end first, and may still write preferences
  PlayerPrefs::Use(nullptr);
  store_.reset();
  Log::Info(std::string(kAppName) + " stopped");
  Log::SetFile({});
}

void AppRuntime::AdvanceSimulatedFrame() {
  if (manualClock_) manualClock_->Advance(kSimulatedFrameSeconds);
  engine_->Frame();
}

void AppRuntime::Frame() { engine_->Frame(); }

Engine& AppRuntime::engine() { return *engine_; }

}  // namespace vz
