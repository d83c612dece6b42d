#include "frontend/app_runtime.h"

#include <unistd.h>

#include <atomic>
#include <optional>

#include "content/content.h"
#include "frontend/app_version.h"
#include "frontend/embedded_backend.h"
#include "frontend/font_library.h"
#include "frontend/ttf_text_metrics.h"
#include "online/gpgs_ids.h"
#include "audio/sound_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/ads/ad_identifiers.h"
#include "platform/ads/mobile_ads.h"
#include "platform/services/backend_games_service.h"
#include "platform/services/backend_push_client.h"
#include "platform/services/backend_remote_config.h"
#include "platform/services/service_addresses.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/settings.h"
#include "platform/system/controller_haptics.h"
#include "platform/system/desktop_notifier.h"
#include "platform/system/address_opener.h"
#include "platform/system/share_sheet.h"
#include "platform/system/spawned_programs.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace vz {
namespace {

// [web]: the limits of every request that brings none of its own.
WebLimits WebLimitsFromSettings() {
  WebLimits limits;
  auto positive = [](const char* key, double fallback) {
    double value = Settings::GetNumber(key, fallback);
    return value > 0 ? value : fallback;
  };
  limits.connectTimeoutSeconds = positive("web.connect_timeout_seconds", limits.connectTimeoutSeconds);
  limits.totalTimeoutSeconds = positive("web.total_timeout_seconds", limits.totalTimeoutSeconds);
  limits.maxBodyBytes = static_cast<std::size_t>(positive("web.max_body_bytes", static_cast<double>(limits.maxBodyBytes)));
  return limits;
}

// The embedded backend, unless [services] backend names a deployed one.
std::optional<EmbeddedBackend> StartBackend(const std::string& configured, const std::atomic<std::int64_t>* nowMs) {
  if (configured != ServiceAddresses::kEmbedded) return std::nullopt;
  EmbeddedBackend::Options options;
  options.content = Paths::AssetsDir() / "backend-content";
  options.database = Paths::DataDir() / "backend.db";
  options.publicUrl = Settings::GetString("services.pictures", "");
  options.nowMs = nowMs;
  return std::optional<EmbeddedBackend>(std::in_place, options);
}

// The rate assets/Audio is made at: a device opened at it plays every clip as it is.
constexpr int kClipRate = 44100;

}  // namespace

// The services outlive the engine: components talk to them until their scene ends. The backend
// comes first and ends last, after the web client has dropped its connections to it.
struct AppRuntime::Services {
  Services(const std::filesystem::path& preferencesFile, bool headless, DateTime start)
      : store(preferencesFile),
        startMs(start.ToSeconds() * 1000),
        nowMs(startMs),
        backend(StartBackend(ServiceAddresses::ConfiguredBackend(), headless ? &nowMs : nullptr)),
        addresses(ServiceAddresses::FromSettings(
            backend ? backend->base() : ServiceAddresses::ConfiguredBackend())),
        content(Content::Load(Paths::AssetsDir(), addresses.links)),
        programs(DesktopPrograms(headless)),
        microphone(DesktopMicrophone(headless)),
        notifier(!headless) {
    web.SetLimits(WebLimitsFromSettings());
    ads.openAddress = [this](const std::string& address) { opener.OpenURL(address); };
    if (microphone) microphoneInstalled.emplace(*microphone);
  }

  // Only where a sound server answers; what a run that died left on it is removed first.
  static std::unique_ptr<VirtualMicrophone> DesktopMicrophone(bool headless) {
    if (headless) return nullptr;
    std::string error;
    if (VirtualMicrophone::RemoveLeftBehind(kAppName, "", error) < 0) {
      Log::Info("No sound server for the virtual microphone (" + error + ")");
      return nullptr;
    }
    return std::make_unique<VirtualMicrophone>(kAppName);
  }

  static std::unique_ptr<ProgramRunner> DesktopPrograms(bool headless) {
    if (headless) return std::make_unique<LoggedPrograms>();
    return std::make_unique<SpawnedPrograms>();
  }

  PreferencesStore store;
  // A headless run's wall clock for the embedded backend: the start date plus simulated time.
  std::int64_t startMs;
  std::atomic<std::int64_t> nowMs;
  std::optional<EmbeddedBackend> backend;
  ServiceAddresses addresses;
  Content content;
  WebClient web;
  ToastService toasts;
  // A headless run starts no desktop program; it logs what it would have started.
  std::unique_ptr<ProgramRunner> programs;
  ShareSheet shareSheet{*programs};
  AddressOpener opener{*programs};
  // Play into voice chat, in a window only: a headless run never touches the desktop's sound
  // server. Made before the audio so that it is removed after the audio has stopped playing into it.
  std::unique_ptr<VirtualMicrophone> microphone;
  AudioSystem audio;
  BackendGamesService games{addresses.games, Paths::DataDir() / "games-identity.json"};
  BackendPushClient push{addresses.push, Paths::DataDir() / "push-registration.json"};
  BackendRemoteConfig remoteConfig{addresses.remoteConfig, Paths::DataDir() / "remote-config.json"};
  AdIdentifiers adIds = AdIdentifiers::FromSettings();
  MobileAds ads{addresses.ads, Paths::CacheDir()};
  DesktopNotifier notifier;
  ClipFolders clipFolders;
  FontLibrary fonts;
  // Labels wrap by the fonts they are drawn with, in a window and headless alike.
  TtfTextMetrics textMetrics{fonts};

  Service<PreferencesStore>::Scope storeInstalled{store};
  Service<ServiceAddresses>::Scope addressesInstalled{addresses};
  Service<Content>::Scope contentInstalled{content};
  Service<WebClient>::Scope webInstalled{web};
  Service<ToastService>::Scope toastsInstalled{toasts};
  Service<ProgramRunner>::Scope programsInstalled{*programs};
  Service<ShareSheet>::Scope shareSheetInstalled{shareSheet};
  Service<AddressOpener>::Scope openerInstalled{opener};
  Service<AudioSystem>::Scope audioInstalled{audio};
  Service<GamesService>::Scope gamesInstalled{games};
  Service<PushMessaging>::Scope pushInstalled{push};
  Service<RemoteConfigClient>::Scope remoteConfigInstalled{remoteConfig};
  Service<AdIdentifiers>::Scope adIdsInstalled{adIds};
  Service<MobileAds>::Scope adsInstalled{ads};
  Service<DesktopNotifier>::Scope notifierInstalled{notifier};
  Service<ClipFolders>::Scope clipFoldersInstalled{clipFolders};
  std::optional<Service<VirtualMicrophone>::Scope> microphoneInstalled;
  Service<FontLibrary>::Scope fontsInstalled{fonts};
  Service<TextMetrics>::Scope textMetricsInstalled{textMetrics};
  // Only a window rumbles a game controller: a headless run belongs to a script.
  std::unique_ptr<ControllerHaptics> haptics;
  std::optional<Service<Haptics>::Scope> hapticsInstalled;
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
            ", process " + std::to_string(::getpid()) + ", assets in " + Paths::AssetsDir().string() + ")");
  Settings::Load(Paths::ConfigFile());
  GPGSIds::Configure();

  DateTime start = line.date.value_or(DateTime::LocalNow());
  services_ = std::make_unique<Services>(Paths::DataDir() / "preferences.db", headless_, start);
  if (!headless_) {
    services_->haptics = std::make_unique<ControllerHaptics>();
    services_->hapticsInstalled.emplace(*services_->haptics);
  }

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
  if (headless_)
    engine_->AddPhaseHook(FramePhase::EndOfFrame, [s = services_.get()] {
      s->nowMs = s->startMs + static_cast<std::int64_t>(Time::UnscaledTime() * 1000);
    });
  // The clients resume on the answers that the web client has just published.
  PumpWebClientEachFrame(*engine_, services_->web);
  services_->games.routines().StepEachFrame(*engine_);
  services_->push.routines().StepEachFrame(*engine_);
  services_->remoteConfig.routines().StepEachFrame(*engine_);
  services_->ads.routines().StepEachFrame(*engine_);
  services_->push.Start();
  engine_->AddPhaseHook(FramePhase::EndOfFrame, [programs = services_->programs.get()] { programs->Poll(); });
  ui_ = std::make_unique<Ui>(*engine_);

  AudioSystem::Options audioOptions;
  audioOptions.simulated = headless_;
  audioOptions.sampleRate = kClipRate;
  // The output device the user chose in the sound settings; gone since, the default one plays.
  audioOptions.device = services_->store.GetString(SoundSettings::kOutputDeviceKey);
  services_->audio.Open(audioOptions);
  // Device changes are taken up before the components look at sound in the frame.
  engine_->AddPhaseHook(FramePhase::Input, [audio = &services_->audio] { audio->Update(); });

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
