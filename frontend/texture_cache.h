#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace vz {

struct Sprite;

// The pictures of one renderer, loaded with SDL2_image on first draw and kept: files by their
// path (relative paths are under the assets folder), in-memory pictures by their bytes object.
// A picture that cannot be loaded is logged once and never retried.
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // A "*.sliced.png" picture: drawn as nine slices whose corners, a third of the picture's
    // width and height each, keep their size (one picture pixel per reference unit).
    bool sliced = false;
  };

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Nothing for an empty sprite or a picture that cannot be loaded.
  const Picture* Get(const Sprite& sprite);
  // Frees the pictures whose bytes no sprite holds any more.
  void EndFrame();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
