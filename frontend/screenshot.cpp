#include "frontend/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "frontend/scene_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/ui/layout.h"

namespace vz {
namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;
}  // namespace

bool SaveScreenshot(const std::string& path, std::string& error) {
  // A run that measured labels by the estimate until now gets the font measurements, and its
  // groups are placed again by them, so this picture shows the layout the window would.
  if (TtfTextMetrics::Install()) Layout::Update();

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = std::string("cannot make the screenshot surface: ") + SDL_GetError();
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    error = std::string("cannot draw the screenshot: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok = true;
  {
    SceneRenderer sceneRenderer(renderer);
    sceneRenderer.DrawFrame();
    SDL_RenderFlush(renderer);
  }
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    error = "cannot write the screenshot " + path + ": " + IMG_GetError();
    ok = false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace vz
