// One frame of the evade game with 100 picks on the field, in the real "Game" scene: the frame's
// logic with its trigger contacts (no drawing), and the frame drawn with the software renderer at
// the default window size and at the phone's full 1080 x 1920.
//   BM_EvadeFrameLogic:  Engine::Frame with the picks flying and touching each other (target 0.5 ms)
//   BM_EvadeFrameDraw:   the world pass, the UI pass and the backend (540 x 960: 8 ms, 1080 x 1920: 16 ms)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "content/content.h"
#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "games/evade/joystick.h"
#include "games/evade/main.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/sphere_collider.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/toast_service.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"

namespace vz {
namespace {

constexpr int kPicks = 100;

// The game scene with the services a run installs, on the manual clock, a run under way and a
// hundred picks over and around the field, flying their ways.
class EvadeStage {
 public:
  EvadeStage() {
    Log::SetEchoToStderr(false);
    audio_.Open({.simulated = true});
    // The clips decoded before the game starts, so that no decoding thread runs beside the frames.
    for (const char* folder : {"Sounds", "Musics"}) clipFolders_.Listed(Paths::AssetsDir() / "Audio" / folder)->LoadAll();
    engine_->SetDeterministic(true);
    RegisterBuildList();
    SceneManager::LoadScene("Game");
    for (int i = 0; i < 30; ++i) Frame();
    game_ = FindObjectOfType<Main>();
    FindObjectOfType<Joystick>()->OnPointerDown();
    // The character is left untouchable, so that the run and its waves go on however long it lasts.
    game_->gameObject().GetComponent<SphereCollider>()->enabled = false;
    for (int i = 0; i < kPicks; ++i) {
      const Vec3 sides[4] = {{0, 11, 27}, {27, 11, 0}, {0, 11, -27}, {-27, 11, 0}};
      picks_.emplace_back(Instantiate(*game_->enemy, sides[i % 4], Quaternion::Identity()));
    }
    // Into the run: each pick learns its way from where it starts, the title and the frame slide away.
    for (int i = 0; i < 240; ++i) Frame();
    Spread();
  }
  ~EvadeStage() {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  void Frame() {
    clock_->Advance(1.0 / 60);
    engine_->Frame();
  }
  // The picks back over the field, spread along their ways; waves of the run come on top.
  void Spread() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-4.2f, 4.2f), along(-9, 9);
    for (std::size_t i = 0; i < picks_.size(); ++i)
      if (picks_[i]) {
        bool alongZ = i % 2 == 0;
        float a = across(random), b = along(random);
        picks_[i]->transform.position = alongZ ? Vec3{a, 11, b} : Vec3{b, 11, a * 1.3f};
      }
  }
  std::size_t LivePicks() const { return FindGameObjectsWithTag("Enemy").size(); }

 private:
  std::filesystem::path dir_ = [] {
    auto path = std::filesystem::temp_directory_path() / "vz-evade-bench";
    std::filesystem::remove_all(path);
    Paths::SetDataDir(path);
    Paths::EnsureExist();
    return path;
  }();
  PreferencesStore store_{dir_ / "preferences.db"};
  ToastService toasts_;
  AudioSystem audio_;
  ClipFolders clipFolders_;
  Content content_ = Content::Load(Paths::AssetsDir());
  FontLibrary fonts_;
  TtfTextMetrics metrics_{fonts_};
  Service<PreferencesStore>::Scope storeInstalled_{store_};
  Service<Content>::Scope contentInstalled_{content_};
  Service<ToastService>::Scope toastsInstalled_{toasts_};
  Service<AudioSystem>::Scope audioInstalled_{audio_};
  Service<ClipFolders>::Scope clipFoldersInstalled_{clipFolders_};
  Service<FontLibrary>::Scope fontsInstalled_{fonts_};
  Service<TextMetrics>::Scope metricsInstalled_{metrics_};
  ManualClock* clock_ = new ManualClock;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>(std::unique_ptr<Clock>(clock_));
  UiSystem ui_{*engine_};
  Service<UiSystem>::Scope uiInstalled_{ui_};
  Main* game_ = nullptr;
  std::vector<Ref<GameObject>> picks_;

 public:
  FontLibrary& fonts() { return fonts_; }
};

void BM_EvadeFrameLogic(benchmark::State& state) {
  EvadeStage stage;
  long frames = 0;
  std::size_t picks = 0;
  for (auto _ : state) {
    stage.Frame();
    // Every five seconds of play the picks come back over the field.
    if (++frames % 300 == 0) {
      state.PauseTiming();
      picks = std::max(picks, stage.LivePicks());
      stage.Spread();
      state.ResumeTiming();
    }
  }
  state.counters["picks"] = static_cast<double>(std::max(picks, stage.LivePicks()));
}

void BM_EvadeFrameDraw(benchmark::State& state) {
  EvadeStage stage;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    SdlRenderer backend(renderer, stage.fonts());
    SceneDrawing drawing;
    stage.Frame();  // the camera settled behind the character, the picks spread out
    backend.Draw(drawing.Build());  // pictures loaded and labels rendered once, as after a scene's first frame
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      backend.Draw(drawing.Build());
      SDL_RenderFlush(renderer);  // the software renderer draws only when its queue is flushed
    }
    state.counters["picks"] = static_cast<double>(stage.LivePicks());
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace vz

BENCHMARK(vz::BM_EvadeFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(vz::BM_EvadeFrameDraw)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
