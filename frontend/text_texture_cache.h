#pragma once

#include <memory>
#include <string_view>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace vz {

class FontLibrary;

// Rendered pieces of labels as white textures of one renderer, keyed by face, pixel size and
// text; the renderer tints them per draw, so one texture serves every colour and the outline.
// A frame of unchanged labels renders nothing new; pieces unused for a while are freed.
class TextTextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // nothing for blank pieces
    int width = 0, height = 0;
  };

  TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  const Entry& Get(int face, int pixelSize, std::string_view piece);
  // Takes a piece rendered ahead (FontLibrary::RenderWhite, on any thread), unless it has it.
  void Adopt(int face, int pixelSize, std::string_view piece, SDL_Surface* white);
  // Frees what has not been drawn for some frames.
  void EndFrame();
  std::size_t Size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
