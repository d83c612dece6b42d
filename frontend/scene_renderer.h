#pragma once

#include <memory>

struct SDL_Renderer;

namespace vz {

class FontLibrary;

// Draws the active UI hierarchy with an SDL renderer, letterboxed into its output: pictures and
// plain rectangles tinted by their graphic's colour, labels through SDL2_ttf, outlines, clipped
// scroll views. It reads the scene and never changes it. The fonts must outlive it.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the whole output (the bars around the canvas stay dark) and draws every root of
  // Layout::Roots() in order, parents before children. Presenting is the caller's.
  void DrawFrame();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
