// What the memes feed costs the app.
//   BM_FeedFrame/0: the feed's per-frame work (the list's split, the unlock check, the next
//                   button) with a 200-entry list that stays the same, and the unseen counter;
//   BM_FeedFrame/1: the same when the list changed since the last frame, so all 200 entries are
//                   split again (target for both: under 50 µs).
//   BM_MemeTapToPicture: a press of the next button to the meme drawn on screen, against the
//                   makers' backend on 127.0.0.1: the download a frame at a time, the picture's
//                   checks, and the frame that decodes and draws it with the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/player_prefs_manager.h"
#include "backend/backend_server.h"
#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "online/firebase_remote_config.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/render/canvas.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "sharing/meme_manager.h"

namespace vz {
namespace {

std::string Links(const std::string& base, int count, const char* variant) {
  std::string list;
  for (int i = 0; i < count; ++i)
    list += (i ? "," : "") + base + "/content/memes/meme_" + (i % 32 < 9 ? "0" : "") + std::to_string(i % 32 + 1) +
            ".jpg?" + variant + std::to_string(i);
  return list;
}

// An engine with the feed on a canvas, its record saying online and its values loaded.
class FeedStage {
 public:
  FeedStage() : engine_(std::unique_ptr<Clock>(clock_), DateTime{2026, 3, 14, 12, 0, 0}) {
    Log::SetEchoToStderr(false);
    Paths::SetDataDir(dir_);
    engine_.SetDeterministic(true);
    SceneManager::AddToBuild("Memes", [this](SceneLoadContext& c) {
      Scene& scene = c.scene();
      record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
      auto& config = scene.CreateObject("firebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
      config.enabled = false;
      config.valuesLoaded = true;
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      MemeManager& m = canvas.AddChild("memeManager").AddComponent<MemeManager>();
      m.saveDataManager = record;
      m.remoteConfig = &config;
      GameObject& picture = canvas.AddChild("meme");
      picture.layout = LayoutBox::Rect(60, 300, 960, 960);
      m.meme = &picture.AddComponent<Image>();
      m.meme->preserveAspect = true;
      m.buttonNext = &canvas.AddChild("buttonNext").AddComponent<Button>();
      m.newMemesText = &canvas.AddChild("newMemesText").AddComponent<Text>();
      m.showInterstitial = [] {};
      feed = &m;
    });
    SceneManager::LoadScene("Memes");
    engine_.Frame();
    record->isOnline = 1;
    Frame();
  }
  ~FeedStage() { std::filesystem::remove_all(dir_); }

  void Frame() {
    clock_->Advance(1.0 / 60);
    engine_.Frame();
  }
  Engine& engine() { return engine_; }

  Ref<PlayerPrefsManager> record;
  Ref<MemeManager> feed;

 private:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("vz-memes-bench-" + std::to_string(::getpid()));
  bool made_ = std::filesystem::create_directories(dir_);
  PreferencesStore store_{dir_ / "preferences.db"};
  Service<PreferencesStore>::Scope storeInstalled_{store_};
  ManualClock* clock_ = new ManualClock;
  Engine engine_;
};

void BM_FeedFrame(benchmark::State& state) {
  const bool changing = state.range(0) != 0;
  FeedStage stage;
  const SharedText lists[] = {SharedText(Links("http://127.0.0.1:8765", 200, "a")),
                              SharedText(Links("http://127.0.0.1:8765", 200, "b"))};
  stage.record->tempMemeContainer = lists[0];
  MemeManager& feed = *stage.feed;
  feed.Update();
  int i = 0;
  for (auto _ : state) {
    if (changing) stage.record->tempMemeContainer = lists[++i & 1];
    feed.Update();
    feed.NewMemeHandler();
    benchmark::DoNotOptimize(feed.nonEmptyElements);
  }
  state.counters["entries"] = feed.nonEmptyElements;
}

void BM_MemeTapToPicture(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("vz-memes-backend-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  backend::BackendOptions o;
  o.content = Paths::AssetsDir() / "backend-content";
  o.database = (dir / "backend.db").string();
  o.threads = 4;
  o.log = [](const std::string&) {};
  backend::BackendServer server(o);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Start());
  {
    WebClient client;
    Service<WebClient>::Scope installed(client);
    FontLibrary fonts;
    TtfTextMetrics metrics{fonts};
    Service<TextMetrics>::Scope metricsInstalled{metrics};
    FeedStage stage;
    PumpWebClientEachFrame(stage.engine(), client);
    stage.record->tempMemeContainer = SharedText(Links(base, 32, "m"));
    stage.Frame();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
      SdlRenderer backend(renderer, fonts);
      SceneDrawing drawing;
      MemeManager& feed = *stage.feed;
      int frames = 0;
      for (auto _ : state) {
        const Sprite before = feed.meme->sprite;
        feed.countdownForAd = 0;  // every press shows a meme
        feed.ShowMeme();
        do {
          stage.Frame();
          ++frames;
        } while (!feed.buttonReady);
        if (feed.meme->sprite == before) state.SkipWithError("the meme did not arrive");
        backend.Draw(drawing.Build());
        SDL_RenderFlush(renderer);
      }
      state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  server.Stop();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_FeedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemeTapToPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
