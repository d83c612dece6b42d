#include "frontend/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/ttf_text_metrics.h"
#include "platform/engine/service.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/layout.h"

namespace vz {
namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;
}  // namespace

bool SaveScreenshot(const std::string& path, std::string& error) {
  SDL_Surface* surface = nullptr;
  {
    // The app's fonts and measurements; a caller without them (a test) gets its own for this
    // picture, and its groups are placed again by them, so it shows the layout the window would.
    std::optional<FontLibrary> ownFonts;
    FontLibrary* fonts = Service<FontLibrary>::Get();
    if (!fonts) fonts = &ownFonts.emplace();
    std::optional<TtfTextMetrics> ownMetrics;
    std::optional<Service<TextMetrics>::Scope> metricsInstalled;
    if (!Service<TextMetrics>::Get()) {
      metricsInstalled.emplace(ownMetrics.emplace(*fonts));
      Layout::Update();
    }
    SceneDrawing drawing;
    surface = SdlRenderer::DrawOffscreen(drawing.Build(), *fonts, kWidth, kHeight);
  }
  if (!surface) {
    error = std::string("cannot draw the screenshot: ") + SDL_GetError();
    return false;
  }
  bool ok = true;
  // Encoded in memory and written as every file of the app is (atomically, never through a link
  // standing at the path). Twice the raw pixels is far above what PNG can take for them.
  std::vector<std::uint8_t> png(static_cast<std::size_t>(kWidth) * kHeight * 4 * 2);
  SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  if (!rw || IMG_SavePNG_RW(surface, rw, 0) != 0) {
    error = "cannot encode the screenshot " + path + ": " + IMG_GetError();
    ok = false;
  } else {
    png.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    std::error_code written;
    if (!WriteFileAtomically(path, png, &written)) {
      error = "cannot write the screenshot " + path + ": " + written.message();
      ok = false;
    }
  }
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace vz
