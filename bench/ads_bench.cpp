// What the ads cost the app: an idle soundboard frame (its logic, then its draw list and signature,
// which is what an idle window spends) with the banner shown, beside the same frame without it
// (target: at most 10 % more); and, as a window plays it, the time from showing the rewarded
// video to its first frame on screen (target: 100 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "backend/backend_server.h"
#include "content/content.h"
#include "frontend/scene_drawing.h"
#include "platform/ads/ad_identifiers.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/ad_screen.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "platform/video/video_player.h"
#include "scenes/build_list.h"

namespace {

// The makers' backend with its house ads, the ads client and a web client to reach it.
struct HouseAds {
  std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "vz-ads-bench";
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    vz::Paths::SetDataDir(path / "data");
    vz::Paths::EnsureExist();
    vz::Log::SetEchoToStderr(false);
    return path;
  }();
  std::unique_ptr<vz::backend::BackendServer> server = [this] {
    vz::backend::BackendOptions o;
    o.content = vz::Paths::AssetsDir() / "backend-content";
    o.database = (dir / "backend.db").string();
    o.threads = 4;
    o.log = [](const std::string&) {};
    return std::make_unique<vz::backend::BackendServer>(o);
  }();
  vz::WebClient web;
  vz::Service<vz::WebClient>::Scope webInstalled{web};
  vz::MobileAds ads{"http://127.0.0.1:" + std::to_string(server->Start()), dir / "cache"};
  vz::Service<vz::MobileAds>::Scope adsInstalled{ads};
  ~HouseAds() { std::filesystem::remove_all(dir); }

  void Hook(vz::Engine& engine) {
    vz::PumpWebClientEachFrame(engine, web);
    ads.routines().StepEachFrame(engine);
  }
};

// The soundboard with the services a run installs, on the manual clock.
struct Soundboard {
  HouseAds house;
  vz::PreferencesStore store{house.dir / "preferences.db"};
  vz::ToastService toasts;
  vz::AudioSystem audio;
  vz::ClipFolders clipFolders;
  vz::Content content = vz::Content::Load(vz::Paths::AssetsDir());
  vz::Service<vz::PreferencesStore>::Scope storeInstalled{store};
  vz::Service<vz::Content>::Scope contentInstalled{content};
  vz::Service<vz::ToastService>::Scope toastsInstalled{toasts};
  vz::Service<vz::AudioSystem>::Scope audioInstalled{audio};
  vz::Service<vz::ClipFolders>::Scope clipFoldersInstalled{clipFolders};
  vz::ManualClock* clock = new vz::ManualClock;
  std::unique_ptr<vz::Engine> engine = std::make_unique<vz::Engine>(std::unique_ptr<vz::Clock>(clock));
  vz::UiSystem ui{*engine};
  vz::Service<vz::UiSystem>::Scope uiInstalled{ui};
  vz::SceneDrawing drawing;

  Soundboard() {
    audio.Open({.simulated = true});
    engine->SetDeterministic(true);
    house.Hook(*engine);
    vz::RegisterBuildList();
    vz::SceneManager::LoadScene("MainScene");
    for (int i = 0; i < 120; ++i) Frame();  // started, welcome sound over, settled
  }
  ~Soundboard() { engine.reset(); }
  void Frame() {
    clock->Advance(1.0 / 60);
    engine->Frame();
  }
};

void BM_IdleSoundboardFrame(benchmark::State& state) {
  const bool banner = state.range(0) != 0;
  Soundboard board;
  vz::BannerView view(vz::AdIdentifiers().soundboardBanner, vz::AdSize::Banner, vz::AdPosition::Bottom);
  if (banner) view.LoadAd(vz::AdRequest::Builder().Build());
  for (int i = 0; i < 10; ++i) board.Frame();  // the same frames in both, the banner's load in one
  if (banner && !view.IsShown()) state.SkipWithError("the banner did not load");
  for (auto _ : state) {
    board.Frame();
    benchmark::DoNotOptimize(board.drawing.Build().Signature());
  }
  state.SetLabel(banner ? "banner shown" : "no banner");
}

// The same as above in one soundboard, the banner shown and destroyed by turns, so that what the
// shared machine does meanwhile weighs on both alike: the median of the rounds' ratios.
void BM_BannerCostByTurns(benchmark::State& state) {
  Soundboard board;
  vz::BannerView view(vz::AdIdentifiers().soundboardBanner, vz::AdSize::Banner, vz::AdPosition::Bottom);
  auto timed = [&board](int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      board.Frame();
      benchmark::DoNotOptimize(board.drawing.Build().Signature());
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
  };
  std::vector<double> ratios, without, with;
  for (auto _ : state) {
    view.Destroy();
    for (int i = 0; i < 10; ++i) board.Frame();
    without.push_back(timed(300));
    view.LoadAd(vz::AdRequest::Builder().Build());
    for (int i = 0; i < 10; ++i) board.Frame();
    if (!view.IsShown()) {
      state.SkipWithError("the banner did not load");
      return;
    }
    with.push_back(timed(300));
    ratios.push_back(with.back() / without.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["no_banner_us"] = median(without);
  state.counters["banner_us"] = median(with);
  state.counters["extra_pct"] = 100 * (median(ratios) - 1);
}

// Show to the first frame in the picture holder, as a window plays it: decoding on the player's
// thread, the engine on the real clock.
void BM_RewardedVideoShowToFirstFrame(benchmark::State& state) {
  HouseAds house;
  vz::AudioSystem audio;
  vz::Service<vz::AudioSystem>::Scope audioInstalled{audio};
  audio.Open({.simulated = true});
  vz::Engine engine(std::make_unique<vz::SteadyClock>());
  vz::UiSystem ui{engine};
  vz::Service<vz::UiSystem>::Scope uiInstalled{ui};
  house.Hook(engine);
  vz::SceneManager::AddToBuild("Bench", [](vz::SceneLoadContext& c) { c.scene().CreateObject("holder"); });
  vz::SceneManager::LoadScene("Bench");
  engine.Frame();
  vz::RewardBasedVideoAd& video = house.ads.rewardedVideo();
  const std::string unit = vz::AdIdentifiers().soundboardRewarded;
  std::vector<double> millis;
  for (auto _ : state) {
    state.PauseTiming();
    video.LoadAd(vz::AdRequest::Builder().Build(), unit);
    for (int i = 0; i < 2000 && !video.IsLoaded(); ++i) {
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!video.IsLoaded()) {
      state.SkipWithError("the video did not load");
      break;
    }
    state.ResumeTiming();
    const auto asked = std::chrono::steady_clock::now();
    video.Show();
    vz::VideoPlayer* player = nullptr;
    for (vz::Scene* scene : engine.LoadedScenes())
      if (vz::GameObject* screen = scene->Find("rewardedVideoAd")) player = screen->GetComponent<vz::VideoPlayer>();
    while (player && player->firstFrameNanos() == 0 && player->isPlaying()) {
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
    state.PauseTiming();
    if (player) player->gameObject().GetComponent<vz::AdScreen>()->Close();
    engine.Frame();
    state.ResumeTiming();
  }
  if (!millis.empty()) {
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["max_ms"] = millis.back();
  }
}

}  // namespace

BENCHMARK(BM_IdleSoundboardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BannerCostByTurns)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewardedVideoShowToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
