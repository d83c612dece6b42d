#include "frontend/app_runtime.h"

#include <unistd.h>

#include "content/content.h"
#include "frontend/app_version.h"
#include "frontend/font_library.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/services/logging_games_service.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/settings.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace vz {

// The services outlive the engine: components talk to them until their scene ends.
struct AppRuntime::Services {
  explicit Services(const std::filesystem::path& preferencesFile)
      : store(preferencesFile), content(Content::Load(Paths::AssetsDir())) {}

  PreferencesStore store;
  Content content;
  ToastService toasts;
  AudioSystem audio;
  LoggingGamesService games;
  ClipFolders clipFolders;
  FontLibrary fonts;
  // Labels wrap by the fonts they are drawn with, in a window and headless alike.
  TtfTextMetrics textMetrics{fonts};

  Service<PreferencesStore>::Scope storeInstalled{store};
  Service<Content>::Scope contentInstalled{content};
  Service<ToastService>::Scope toastsInstalled{toasts};
  Service<AudioSystem>::Scope audioInstalled{audio};
  Service<GamesService>::Scope gamesInstalled{games};
  Service<ClipFolders>::Scope clipFoldersInstalled{clipFolders};
  Service<FontLibrary>::Scope fontsInstalled{fonts};
  Service<TextMetrics>::Scope textMetricsInstalled{textMetrics};
};

// The UI hooks into the engine, so it comes after it.
struct AppRuntime::Ui {
  explicit Ui(Engine& engine) : system(engine) {}
  UiSystem system;
  Service<UiSystem>::Scope installed{system};
};

AppRuntime::AppRuntime(const CommandLine& line) : headless_(line.headless) {
  if (!line.dataDir.empty()) Paths::SetDataDir(line.dataDir);
  if (!line.cacheDir.empty()) Paths::SetCacheDir(line.cacheDir);
  if (!line.configFile.empty()) Paths::SetConfigFile(line.configFile);
  if (Paths::EnsureExist()) Log::SetFile(Paths::DataDir() / "voskozarn.log");
  // Marks where a run begins in a log that holds several, and what built it.
  Log::Info(std::string(kAppName) + " " + kAppVersion + " started (" + (headless_ ? "headless" : "window") +
            ", process " + std::to_string(::getpid()) + ")");
  Settings::Load(Paths::ConfigFile());

  services_ = std::make_unique<Services>(Paths::DataDir() / "preferences.db");

  DateTime start = line.date.value_or(DateTime::LocalNow());
  if (headless_) {
    auto clock = std::make_unique<ManualClock>();
    manualClock_ = clock.get();
    engine_ = std::make_unique<Engine>(std::move(clock), start);
    engine_->SetDeterministic(true);
  } else {
    engine_ = std::make_unique<Engine>(std::make_unique<SteadyClock>(), start);
  }
  Random::InitState(line.seed.value_or(static_cast<unsigned long long>(DateTime::LocalNow().ToSeconds())));
  engine_->AddPhaseHook(FramePhase::EndOfFrame, [store = &services_->store] { store->Commit(); });
  engine_->AddPhaseHook(FramePhase::EndOfFrame,
                        [toasts = &services_->toasts] { toasts->Advance(Time::UnscaledDeltaTime()); });
  ui_ = std::make_unique<Ui>(*engine_);

  AudioSystem::Options audioOptions;
  audioOptions.simulated = headless_;
  services_->audio.Open(audioOptions);

  RegisterBuildList();
  SceneManager::LoadScene(0);
}

AppRuntime::~AppRuntime() {
  engine_.reset();  // components end first, and may still write preferences
  ui_.reset();
  services_.reset();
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
