#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vz {

struct Sprite;

// The pictures of one renderer, loaded with SDL2_image on first draw and kept: files by their
// path (relative paths are under the assets folder), in-memory pictures by their bytes object.
// A picture that cannot be loaded is logged once and never retried. A folder's "slices.txt" names
// the pictures drawn as nine slices, a line each: "file.png B" or "file.png LEFT TOP RIGHT BOTTOM",
// borders in the picture's pixels ('#' starts a comment).
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // Unique over the cache's life, so what was made from a picture is never taken for another's.
    unsigned long id = 0;
    // The pixels (ARGB8888) of a small picture (buttons, icons), kept so that a rimmed copy of
    // it can be drawn once into a texture of its own; none for large ones.
    SDL_Surface* pixels = nullptr;
    // Nine-slice borders (left, top, right, bottom) in pixels: the corners keep their size, one
    // picture pixel per reference unit, while the edges and the middle stretch. All zero: the
    // picture stretches whole.
    int border[4] = {0, 0, 0, 0};
    bool Sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }

    // What a piece of the picture holds, found once at load, so that the renderer can fill
    // instead of blending (blending is most of a software frame's cost).
    struct Piece {
      bool opaque = false;   // no pixel lets the background through
      bool uniform = false;  // every pixel of the same colour, `r`, `g`, `b`
      unsigned char r = 0, g = 0, b = 0;
    };
    // The nine slices row by row; a picture that is not sliced has only pieces[0], the whole.
    Piece pieces[9];
  };

  // A picture file read, decoded and examined, ready for its texture: made on any thread (the
  // window's first frame has its pictures prepared while the renderer is being made).
  struct Prepared {
    std::string path;                // as the sprite names it
    Picture picture;                 // all but its texture and id
    SDL_Surface* surface = nullptr;  // what the texture is made from
    std::string failure;             // why it cannot be drawn (logged when it is adopted)
    Prepared() = default;
    Prepared(Prepared&& other) noexcept;
    Prepared& operator=(Prepared&&) = delete;
    ~Prepared();
  };
  static Prepared Prepare(const std::string& path);

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Nothing for an empty sprite or a picture that cannot be loaded.
  const Picture* Get(const Sprite& sprite);
  // Takes a prepared picture file (sharing its pixels), as Get would have loaded it, unless it has
  // it already. Why a picture failed is logged once, when it is prepared.
  void Adopt(const Prepared& prepared);
  // Frees the pictures whose bytes no sprite holds any more.
  void EndFrame();
  // Changes whenever a picture has come in, so what was drawn before it is known to be stale.
  unsigned long Generation() const;

  // A picture file decoded as Get decodes it, for what is not drawn (the window's icon); null,
  // with `why` said, when it cannot be read. The caller frees the surface.
  static SDL_Surface* LoadSurface(const std::filesystem::path& path, std::string& why);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
