#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;

namespace vz {

class DrawList;
class FontLibrary;

// Draws a list of primitives with an SDL renderer, letterboxed into its output: quads of pictures
// (nine-sliced where their folder says so) or plain colour, runs of text through SDL2_ttf,
// clipping, and triangle meshes back to front. It keeps the textures it made between frames.
// The fonts must outlive it.
class SdlRenderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the whole output (the bars around the canvas stay dark, the canvas starts white) and
  // draws the list in order. Presenting is the caller's.
  void Draw(const DrawList& list);

  // What drawing a list into a `width` x `height` output takes longest (reading and decoding its
  // pictures, rendering its texts), done on any thread before there is a renderer: the window
  // prepares its first frame while SDL makes the window and the renderer.
  class Preparation;
  static std::shared_ptr<Preparation> Prepare(const DrawList& list, FontLibrary& fonts, int width, int height);
  // Takes what was prepared (sharing it), so that drawing those pictures and texts only makes
  // their textures.
  void Adopt(const std::shared_ptr<Preparation>& prepared);

  // The list drawn by a software renderer of its own into a new `width` x `height` surface
  // (ARGB8888, the caller's to free), from what was prepared if anything; nothing on failure.
  static SDL_Surface* DrawOffscreen(const DrawList& list, FontLibrary& fonts, int width, int height,
                                    const std::shared_ptr<Preparation>& prepared = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
