#pragma once

#include <memory>

struct SDL_Renderer;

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
