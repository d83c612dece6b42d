#pragma once

#include <filesystem>
#include <optional>
#include <vector>

struct SDL_Window;

namespace vz {

// Where the window stands and how large it is, in the desktop's units (SDL's window coordinates,
// which a high-density display scales up to its pixels).
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The window at start: sized from the display, or where the user left it the last time.
class WindowPlacement {
 public:
  static constexpr int kMinWidth = 270;
  static constexpr int kMinHeight = 480;
  // The share of the display's usable height (without panels and docks) a first window takes.
  static constexpr double kHeightShare = 0.85;

  // A first window on a display whose usable area is `usable`: about 85 % of its height at the
  // portrait canvas's 9:16 (narrower displays: 90 % of their width), centred, never below the
  // minimum size.
  static WindowGeometry Default(const WindowGeometry& usable);

  // The remembered geometry while it still fits a display that is there now (most of its title
  // edge on it, and no larger than it); otherwise the default on the first display.
  static WindowGeometry Choose(const std::optional<WindowGeometry>& saved, const std::vector<WindowGeometry>& displays);

  // The file in the data folder that remembers the window: one line "x y width height". A file
  // that is missing, not a regular file, or does not hold four numbers of a window gives nothing.
  static std::optional<WindowGeometry> Load(const std::filesystem::path& file);
  static bool Save(const std::filesystem::path& file, const WindowGeometry& geometry);
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "window.txt"; }

  // The usable areas of the displays there are now, the first display first (SDL's video must be up).
  static std::vector<WindowGeometry> UsableDisplays();
  // Writes where the window is now, unless it is maximised, full screen or minimised: that is not
  // the size to open with (the last one stays). False when the file could not be written.
  static bool Remember(SDL_Window* window, const std::filesystem::path& file);
};

}  // namespace vz
