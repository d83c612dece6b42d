#include "frontend/window_placement.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

// The portrait canvas: 1080 x 1920.
constexpr double kAspect = 1080.0 / 1920.0;
// Numbers beyond any desktop: a file holding them was not written by us.
constexpr int kLargest = 1 << 16;

int Overlap(int a, int aLength, int b, int bLength) {
  return std::max(0, std::min(a + aLength, b + bLength) - std::max(a, b));
}

}  // namespace

WindowGeometry WindowPlacement::Default(const WindowGeometry& usable) {
  double height = usable.height * kHeightShare;
  double width = height * kAspect;
  if (width > usable.width * 0.9) {
    width = usable.width * 0.9;
    height = width / kAspect;
  }
  WindowGeometry g;
  g.width = std::max(kMinWidth, static_cast<int>(std::lround(width)));
  g.height = std::max(kMinHeight, static_cast<int>(std::lround(height)));
  // Centred; on a display smaller than the smallest window, from its top left, title bar in view.
  g.x = usable.x + std::max(0, (usable.width - g.width) / 2);
  g.y = usable.y + std::max(0, (usable.height - g.height) / 2);
  return g;
}

WindowGeometry WindowPlacement::Choose(const std::optional<WindowGeometry>& saved,
                                       const std::vector<WindowGeometry>& displays) {
  if (saved)
    for (const WindowGeometry& d : displays) {
      // The top edge, where the title bar is grabbed, lies on this display for at least half its
      // width, and the window is no larger than the display.
      const bool topOnIt = saved->y >= d.y && saved->y < d.y + d.height &&
                           2 * Overlap(saved->x, saved->width, d.x, d.width) >= saved->width;
      if (topOnIt && saved->width <= d.width && saved->height <= d.height) return *saved;
    }
  return Default(displays.empty() ? WindowGeometry{0, 0, 1920, 1080} : displays.front());
}

std::optional<WindowGeometry> WindowPlacement::Load(const std::filesystem::path& file) {
  auto bytes = ReadWholeFile(file, 256, Links::Refuse);
  if (!bytes) return std::nullopt;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  WindowGeometry g;
  std::string rest;
  if (!(in >> g.x >> g.y >> g.width >> g.height) || (in >> rest)) return std::nullopt;
  const bool plausible = std::abs(g.x) < kLargest && std::abs(g.y) < kLargest && g.width >= kMinWidth &&
                         g.height >= kMinHeight && g.width < kLargest && g.height < kLargest;
  if (!plausible) return std::nullopt;
  return g;
}

bool WindowPlacement::Save(const std::filesystem::path& file, const WindowGeometry& g) {
  const std::string line = std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.width) + " " +
                           std::to_string(g.height) + "\n";
  return WriteFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

std::vector<WindowGeometry> WindowPlacement::UsableDisplays() {
  std::vector<WindowGeometry> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  return displays;
}

bool WindowPlacement::Remember(SDL_Window* window, const std::filesystem::path& file) {
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return true;
  WindowGeometry g;
  SDL_GetWindowPosition(window, &g.x, &g.y);
  SDL_GetWindowSize(window, &g.width, &g.height);
  return Save(file, g);
}

}  // namespace vz
