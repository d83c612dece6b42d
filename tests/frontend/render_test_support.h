#pragma once

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/engine/service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/rect.h"

namespace vz::test {

// A software renderer over a surface, the way headless runs draw, with pixel probes in reference
// units of the 1080 x 1920 canvas. Its fonts and their measurements are installed while it lives,
// so labels are laid out where they are drawn.
class OffscreenTarget {
 public:
  explicit OffscreenTarget(int width = 540, int height = 960)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
        scale_(static_cast<float>(height) / 1920) {}
  ~OffscreenTarget() {
    backend_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool Ready() const { return renderer_ != nullptr; }
  // One frame of the loaded scenes, drawn by a backend that lives as long as this target (its
  // caches persist).
  void Draw() {
    if (!backend_) backend_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
    backend_->Draw(drawing_.Build());
    SDL_RenderFlush(renderer_);
  }
  // A list of the test's own.
  void Draw(const DrawList& list) {
    if (!backend_) backend_ = std::make_unique<SdlRenderer>(renderer_, fonts_);
    backend_->Draw(list);
    SDL_RenderFlush(renderer_);
  }

  SDL_Color At(int px, int py) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[px];
    SDL_Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // The pixel under a point of the canvas (centred letterbox).
  SDL_Color Pixel(float x, float y) const { return At(PixelX(x), PixelY(y)); }

  // Pixels inside a canvas rectangle that satisfy a test.
  template <class Test>
  int Count(const Rect& area, Test test) const {
    int n = 0;
    for (int py = PixelY(area.y); py < PixelY(area.yMax()); ++py)
      for (int px = PixelX(area.x); px < PixelX(area.xMax()); ++px)
        if (px >= 0 && py >= 0 && px < surface_->w && py < surface_->h && test(At(px, py))) ++n;
    return n;
  }
  int CountNear(const Rect& area, SDL_Color c, int tolerance = 40) const {
    return Count(area, [&](SDL_Color p) { return Near(p, c, tolerance); });
  }
  // Pixels that are not the white background.
  int Ink(const Rect& area) const { return Count(area, [](SDL_Color p) { return !Near(p, {255, 255, 255, 255}, 24); }); }

  static bool Near(SDL_Color a, SDL_Color b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

  SDL_Surface* surface() const { return surface_; }
  // Pixels per reference unit.
  float Scale() const { return scale_; }

 private:
  int PixelX(float x) const { return static_cast<int>((surface_->w - 1080 * scale_) / 2 + x * scale_); }
  int PixelY(float y) const { return static_cast<int>(y * scale_); }

  FontLibrary fonts_;
  TtfTextMetrics metrics_{fonts_};
  Service<FontLibrary>::Scope fontsInstalled_{fonts_};
  Service<TextMetrics>::Scope metricsInstalled_{metrics_};
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  float scale_;
  SceneDrawing drawing_;
  std::unique_ptr<SdlRenderer> backend_;
};

// A child with a fixed rectangle on the canvas.
inline GameObject& Place(GameObject& parent, const char* name, const Rect& r) {
  GameObject& child = parent.AddChild(name);
  child.layout = LayoutBox::Rect(r.x, r.y, r.width, r.height);
  return child;
}

}  // namespace vz::test
