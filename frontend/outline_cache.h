#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace vz {

// Outlined shapes of one renderer (a button's picture with its rim, a label with the rim of every
// run), each drawn once into a texture of its own for its size and colours, so a frame copies
// one texture where it would draw the shape five times. A shape is drawn with SDL's own software
// renderer onto a transparent surface, layer over layer, so it has the pixels the layers would
// have had. Shapes not drawn for a while are freed, and the cache stays under a size.
class OutlineCache {
 public:
  struct Shape {
    SDL_Texture* texture = nullptr;  // nothing when it could not be made
    int width = 0, height = 0;
    // Where the shape is opaque and of the colour `innerColor` (0xRRGGBB), as a rectangle of the
    // texture: a frame fills it instead of blending it. Empty when there is none.
    int innerX = 0, innerY = 0, innerWidth = 0, innerHeight = 0;
    unsigned innerColor = 0;
  };
  // How to draw a shape: its size, and its layers, each at its place in a `width` x `height`
  // surface, drawn with the renderer given (a software renderer over that surface).
  struct Recipe {
    int width = 0, height = 0;
    std::function<void(SDL_Renderer* renderer)> paint;
  };

  explicit OutlineCache(SDL_Renderer* renderer);
  ~OutlineCache();
  OutlineCache(const OutlineCache&) = delete;
  OutlineCache& operator=(const OutlineCache&) = delete;

  // The shape for `key` (every byte that decides its pixels), made from `recipe()` the first time.
  const Shape& Get(const std::string& key, const std::function<Recipe()>& recipe);
  // Frees what has not been drawn for some frames.
  void EndFrame();
  std::size_t Size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
