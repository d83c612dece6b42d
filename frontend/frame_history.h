#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/rect.h"

struct SDL_Rect;
struct SDL_Renderer;

namespace vz {

class DrawList;

// What a software output keeps between frames, so that a frame draws only what it must:
// - a copy of the output as it stood after the first commands of a list, taken when they stayed
//   as they were for two frames and cover the output at least twice over (a menu's background
//   picture and overlay under a scrolling list); a frame whose list begins with them starts from
//   that copy. It is dropped when the pictures change or after two seconds unused.
// - the pixels each command covered, from which a frame tells the part of the output that
//   changed (the output still holds the last frame): the commands that differ, grown until it
//   cuts no stretched picture, which samples its picture differently when cut. A changed clip,
//   or a change over 40 % of the output, draws the frame whole.
class FrameHistory {
 public:
  // What the history needs to know of a frame's commands.
  struct Geometry {
    // The pixels a command may touch before clipping (the whole output when not plain).
    std::function<SDL_Rect(std::size_t command)> bounds;
    // The output a clip leaves.
    std::function<SDL_Rect(const std::optional<Rect>& clip)> clipOf;
  };

  FrameHistory(SDL_Renderer* renderer, std::uint32_t pixelFormat);
  ~FrameHistory();
  FrameHistory(const FrameHistory&) = delete;
  FrameHistory& operator=(const FrameHistory&) = delete;

  // Starts a frame of `list` on a `width` x `height` output drawn with pictures of generation
  // `pictures`: the part of the output to redraw, nothing when all of it. When there is a part,
  // the renderer's clip is already set to it.
  std::optional<SDL_Rect> Begin(const DrawList& list, int width, int height, unsigned long pictures,
                                const Geometry& geometry);
  // Copies the kept output over this frame's (within the renderer's clip) when the list begins
  // with the commands it stands for: how many those are, 0 when none. `clip` is the list's clip
  // after them.
  std::size_t Restore(std::optional<Rect>& clip);
  // Before a frame drawn whole draws command `index`: keeps the output there if that is the place.
  void BeforeCommand(std::size_t index);
  // Whether command `index` has pixels in the part being redrawn (all of them when whole).
  bool Touches(std::size_t index) const;
  // Remembers the frame drawn for the next one; `pictures` is the generation it ended with.
  void End(unsigned long pictures);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
