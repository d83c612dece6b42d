// The cost of drawing one frame with the software renderer, the slowest way the app draws:
// headless screenshots and machines without a GPU renderer.
//   BM_ScrollCatchphrases: the soundboard's own catchphrases menu scrolled a step each frame, the
//                        frame's logic, list and drawing, at the default window size and at full
//                        size (targets: under 2.5 ms at 540 x 960, under 8 ms at 1080 x 1920).
// At the default window size (540 x 960), lists built here:
//   BM_DrawScrolledList: background picture and overlay, a header and a scroll view of 350
//                        labelled sound buttons, as a category menu looks (target: under 8 ms).
//   BM_DrawManyLabels:   400 labelled buttons all on screen at once, the worst case for text.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/soundboard_bench_support.h"
#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

constexpr const char* kWords[] = {"epic", "bass", "wow", "no way", "laugh", "drop", "hello", "pizza", "calm", "boom"};

GameObject& Box(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  GameObject& child = parent.AddChild(name);
  child.layout = LayoutBox::Rect(x, y, w, h);
  return child;
}

void LabelledButton(GameObject& parent, int i, float x, float y, float w, float h, int fontSize) {
  GameObject& button = Box(parent, "sound" + std::to_string(i), x, y, w, h);
  Image& image = button.AddComponent<Image>();
  image.sprite = Sprite::FromFile("Pictures/button_rounded.png");
  image.color = Color::Bytes(255, 112, 67);
  button.AddComponent<Button>();
  GameObject& caption = button.AddChild("label");
  caption.layout = LayoutBox::Fill(12, 0, 12, 0);
  Text& text = caption.AddComponent<Text>();
  text.text = std::string(kWords[i % 10]) + " " + std::to_string(i);
  text.fontSize = fontSize;
  text.color = Color::White();
  text.alignment = TextAnchor::MiddleCenter;
}

GameObject& CanvasWithHeader(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& background = canvas.AddChild("background");
  background.layout = LayoutBox::Fill();
  background.AddComponent<Image>().sprite = Sprite::FromFile("Pictures/background_catchphrases.png");
  // The menu's translucent overlay over the picture: one full-screen blend, the dearest draw.
  GameObject& overlay = canvas.AddChild("backgroundOverlay");
  overlay.layout = LayoutBox::Fill();
  overlay.AddComponent<Image>().color = Color::Bytes(255, 177, 153, 80);
  GameObject& header = Box(canvas, "header", 0, 0, 1080, 260);
  header.AddComponent<Image>().color = Color::Bytes(255, 112, 67);
  Text& title = Box(header, "menuName", 180, 60, 720, 160).AddComponent<Text>();
  title.text = "Catchphrases";
  title.fontSize = 80;
  title.fontStyle = FontStyle::Bold;
  title.color = Color::White();
  title.alignment = TextAnchor::MiddleCenter;
  Image& back = Box(header, "backButton", 36, 80, 120, 120).AddComponent<Image>();
  back.sprite = Sprite::FromFile("Pictures/icon_back.png");
  return canvas;
}

void ScrolledList(Scene& scene) {
  GameObject& canvas = CanvasWithHeader(scene);
  GameObject& viewport = Box(canvas, "catchphrasesScrolling", 0, 260, 1080, 1660);
  ScrollRect& scroll = viewport.AddComponent<ScrollRect>();
  GameObject& content = viewport.AddChild("content");
  content.layout = {{0, 0}, {1, 0}, {0, 0}, {0, 350 * 140.0f}, {0.5f, 0}};
  scroll.content = content;
  for (int i = 0; i < 350; ++i) LabelledButton(content, i, 60, 20 + i * 140.0f, 960, 120, 52);
}

void ManyLabels(Scene& scene) {
  GameObject& canvas = CanvasWithHeader(scene);
  for (int i = 0; i < 400; ++i)
    LabelledButton(canvas, i, 10 + (i % 8) * 133.0f, 280 + (i / 8) * 32.5f, 125, 30, 22);
}

// An engine with one scene, and a software renderer over a surface of the default window size.
class Stage {
 public:
  explicit Stage(void (*build)(Scene&))
      : engine_(std::unique_ptr<Clock>(new ManualClock), DateTime{2026, 3, 14, 12, 0, 0}),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {
    Log::SetEchoToStderr(false);
    engine_.SetDeterministic(true);
    SceneManager::AddToBuild("Bench", [build](SceneLoadContext& c) { build(c.scene()); });
    SceneManager::LoadScene("Bench");
    engine_.Frame();
    backend_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
  }
  ~Stage() {
    backend_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // A frame as the window makes it: the draw list of the scene, then the backend draws it.
  void Draw() {
    backend_->Draw(drawing_.Build());
    SDL_RenderFlush(renderer_);  // the software renderer draws only when its queue is flushed
  }

 private:
  // Labels are measured by the fonts they are drawn with, as in the app.
  FontLibrary fonts_;
  TtfTextMetrics metrics_{fonts_};
  Service<TextMetrics>::Scope metricsInstalled_{metrics_};
  Engine engine_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  SceneDrawing drawing_;
  std::unique_ptr<SdlRenderer> backend_;
};

void Run(benchmark::State& state, void (*build)(Scene&)) {
  Stage stage(build);
  stage.Draw();  // pictures loaded and labels rendered once, as after the first frame of a scene
  for (auto _ : state) stage.Draw();
}

void BM_DrawScrolledList(benchmark::State& state) { Run(state, ScrolledList); }
void BM_DrawManyLabels(benchmark::State& state) { Run(state, ManyLabels); }

// Argument: the output's width (the height is 16:9 to it).
void BM_ScrollCatchphrases(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = width * 16 / 9;
  bench::Soundboard board;
  if (!board.Tap("catchphrasesButton", 2.5)) {
    state.SkipWithError("no catchphrases button");
    return;
  }
  GameObject* viewport = board.Find("catchphrases/viewport");
  ScrollRect* scroll = viewport ? viewport->GetComponent<ScrollRect>() : nullptr;
  if (!scroll || scroll->MaxScrollOffset() <= 0) {
    state.SkipWithError("the catchphrases list does not scroll");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    SceneDrawing drawing;
    SdlRenderer backend(renderer, board.fonts());
    float step = 37;  // reference units a frame, a finger's brisk drag
    auto frame = [&] {
      if (scroll->ScrollOffset() + step > scroll->MaxScrollOffset() || scroll->ScrollOffset() + step < 0) step = -step;
      scroll->ScrollBy(step);
      board.Frame();
      backend.Draw(drawing.Build());
      SDL_RenderFlush(renderer);
    };
    frame();  // pictures loaded, as after the first frame of the menu
    for (auto _ : state) frame();
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

BENCHMARK(BM_ScrollCatchphrases)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScrolledList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawManyLabels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vz

BENCHMARK_MAIN();
