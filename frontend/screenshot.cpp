#include "frontend/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>

#include "frontend/font_library.h"
#include "frontend/scene_renderer.h"
#include "platform/engine/service.h"

namespace vz {
namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;
}  // namespace

bool SaveScreenshot(const std::string& path, std::string& error) {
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
    // The app's fonts; a caller without them (a test) gets fonts of its own for this picture.
    std::optional<FontLibrary> ownFonts;
    FontLibrary* fonts = Service<FontLibrary>::Get();
    if (!fonts) fonts = &ownFonts.emplace();
    SceneRenderer sceneRenderer(renderer, *fonts);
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
