#include "frontend/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/font_library.h"
#include "frontend/frame_history.h"
#include "frontend/letterbox.h"
#include "frontend/outline_cache.h"
#include "frontend/text_texture_cache.h"
#include "frontend/texture_cache.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"

namespace vz {
namespace {

constexpr SDL_Color kBars{18, 18, 24, 255};
// Behind every scene: what shows where a scene draws nothing.
constexpr SDL_Color kCanvas{255, 255, 255, 255};

Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

SDL_Color Bytes(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// The four diagonal shifts of an outline's copies.
constexpr float kOutlineShifts[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// One piece of a shape: where in its picture, where on the output, and what it holds.
struct Piece {
  SDL_Rect source;
  SDL_Rect target;
  const TextureCache::Picture::Piece* holds;
};

// The bytes of a value appended to a cache key.
template <class T>
void KeyAdd(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Draws a piece onto a transparent surface of an outlined shape the way the frame would have
// drawn it: a uniform piece as a fill, an opaque one replacing what is under it, the rest blended.
void PaintPiece(SDL_Renderer* r, SDL_Texture* texture, const Piece& piece, SDL_Rect target, SDL_Color c) {
  if (target.w <= 0 || target.h <= 0) return;
  if (piece.holds->uniform) {
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, Byte(c.r / 255.0f * piece.holds->r / 255.0f), Byte(c.g / 255.0f * piece.holds->g / 255.0f),
                           Byte(c.b / 255.0f * piece.holds->b / 255.0f), c.a);
    SDL_RenderFillRect(r, &target);
    return;
  }
  SDL_SetTextureBlendMode(texture, piece.holds->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopy(r, texture, &piece.source, &target);
}

}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* renderer;
  TextureCache pictures;
  TextTextureCache texts;
  FontLibrary& fonts;
  SDL_Texture* white = nullptr;  // a 1 x 1 pixel for turned rectangles
  Letterbox box;
  SDL_Rect canvas{};
  SDL_Rect clip{};
  SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
  bool software = false;
  Uint32 targetFormat = SDL_PIXELFORMAT_ARGB8888;
  static constexpr int kSolidWidth = 256, kSolidHeight = 64;
  std::unordered_map<Uint32, SDL_Texture*> solids;
  OutlineCache outlined;
  static constexpr TextureCache::Picture::Piece kWhite{true, true, 255, 255, 255};
  std::optional<FrameHistory> history;  // software output only: it keeps the last frame
  std::optional<SDL_Rect> damage;       // the part of the output redrawn this frame; none: all

  Impl(SDL_Renderer* r, FontLibrary& f) : renderer(r), pictures(r), texts(r, f), fonts(f), outlined(r) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software renderer draws on its window's surface, or on a surface of ours (screenshots).
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
      Uint32 format = SDL_GetWindowPixelFormat(window);
      if (SDL_BYTESPERPIXEL(format) == 4) targetFormat = format;
    }
    if (software) history.emplace(renderer, targetFormat);
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixel) {
      SDL_FillRect(pixel, nullptr, 0xFFFFFFFFu);
      white = SDL_CreateTextureFromSurface(renderer, pixel);
      if (white) SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(pixel);
    }
  }
  ~Impl() {
    if (white) SDL_DestroyTexture(white);
    for (auto& [colour, texture] : solids) SDL_DestroyTexture(texture);
  }

  // On a software renderer a fill is a copy of a cached texture of its colour. SDL fills
  // surfaces with streaming stores that crawl on rows not spanning whole cache lines, and blends
  // a translucent fill pixel by pixel. An opaque fill copies a texture of the target's own format
  // (a plain row copy); a translucent one fades a texture without alpha channel by its alpha
  // modulation, one of SDL's fast blends (about a quarter of the time of a blended fill).
  void Fill(const SDL_Rect& target, SDL_Color c) {
    SDL_Texture* solid = software ? Solid(c) : nullptr;
    if (!solid) {
      SetDrawBlend(c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer, &target);
      return;
    }
    SDL_SetTextureBlendMode(solid, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(solid, c.a);
    for (int y = target.y; y < target.y + target.h; y += kSolidHeight)
      for (int x = target.x; x < target.x + target.w; x += kSolidWidth) {
        SDL_Rect part{x, y, std::min(kSolidWidth, target.x + target.w - x), std::min(kSolidHeight, target.y + target.h - y)};
        SDL_Rect source{0, 0, part.w, part.h};
        SDL_RenderCopy(renderer, solid, &source, &part);
      }
  }
  SDL_Texture* Solid(SDL_Color c) {
    bool opaque = c.a == 255;
    Uint32 key = (opaque ? 0x01000000u : 0u) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    if (auto found = solids.find(key); found != solids.end()) return found->second;
    // Fading colours make a new one each frame; starting again now and then keeps the cache small.
    if (solids.size() >= 64) {
      for (auto& [colour, texture] : solids) SDL_DestroyTexture(texture);
      solids.clear();
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSolidWidth, kSolidHeight, 32,
                                                          opaque ? targetFormat : Uint32{SDL_PIXELFORMAT_RGB888});
    if (!surface) return nullptr;
    SDL_FillRect(surface, nullptr, 0xFF000000u | key);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    solids.emplace(key, texture);
    return texture;
  }

  float PixelX(float x) const { return box.offsetX + x * box.scale; }
  float PixelY(float y) const { return box.offsetY + y * box.scale; }
  // Edges are rounded one by one, so neighbouring rectangles meet without gaps or overlaps.
  SDL_Rect Pixels(const Rect& r) const {
    int x0 = static_cast<int>(std::lround(PixelX(r.x))), x1 = static_cast<int>(std::lround(PixelX(r.xMax())));
    int y0 = static_cast<int>(std::lround(PixelY(r.y))), y1 = static_cast<int>(std::lround(PixelY(r.yMax())));
    return {x0, y0, x1 - x0, y1 - y0};
  }

  SDL_Rect ClipOf(const std::optional<Rect>& area) const {
    SDL_Rect wanted = canvas;
    if (area) {
      SDL_Rect inner = Pixels(*area);
      if (!SDL_IntersectRect(&canvas, &inner, &wanted)) wanted = {canvas.x, canvas.y, 0, 0};
    }
    return wanted;
  }

  void SetClip(const std::optional<Rect>& area) {
    SDL_Rect wanted = ClipOf(area);
    if (damage && !SDL_IntersectRect(&wanted, &*damage, &wanted)) wanted = {damage->x, damage->y, 0, 0};
    if (SDL_RectEquals(&wanted, &clip)) return;
    clip = wanted;
    SDL_RenderSetClipRect(renderer, &clip);
  }

  // What lies wholly outside the current clip is not sent to the renderer at all.
  bool Outside(const SDL_Rect& r) const {
    return clip.w <= 0 || clip.h <= 0 || r.x >= clip.x + clip.w || r.y >= clip.y + clip.h || r.x + r.w <= clip.x || r.y + r.h <= clip.y;
  }

  void SetDrawBlend(SDL_BlendMode mode) {
    if (mode == drawBlend) return;
    drawBlend = mode;
    SDL_SetRenderDrawBlendMode(renderer, mode);
  }

  // A texture (a label's run, or a picture's piece when `piece` is given) tinted into `target`.
  // Blending is most of a software frame's cost, so an opaque piece drawn at full alpha replaces
  // what lies under it, and a piece of one colour becomes a plain fill. Turned copies always
  // blend: their corners are transparent.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target, const Color& color,
            float rotation, Vec2 pivot, const TextureCache::Picture::Piece* piece = nullptr) {
    bool turned = rotation != 0;
    if (target.w <= 0 || target.h <= 0) return;
    Uint8 alpha = Byte(color.a);
    bool replace = piece && piece->opaque && alpha == 255 && !turned;
    if (!turned) {
      if (Outside(target)) return;
      if (piece && piece->uniform) {
        Fill(target, {Byte(color.r * piece->r / 255.0f), Byte(color.g * piece->g / 255.0f), Byte(color.b * piece->b / 255.0f), alpha});
        return;
      }
    }
    SDL_SetTextureBlendMode(texture, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    if (!turned) {
      SDL_RenderCopy(renderer, texture, source, &target);
      return;
    }
    SDL_Point centre{static_cast<int>(std::lround(PixelX(pivot.x))) - target.x,
                     static_cast<int>(std::lround(PixelY(pivot.y))) - target.y};
    SDL_RenderCopyEx(renderer, texture, source, &target, rotation, &centre, SDL_FLIP_NONE);
  }

  // The pieces of a picture filling `area`, or of a plain rectangle when there is none: a
  // picture's nine slices keep their corners' size (shrunk together when the rectangle is too
  // small for them), edges stretch one way, the middle both ways. Returns how many.
  int Pieces(const TextureCache::Picture* picture, const Rect& area, float sliceScale, Piece out[9]) const {
    if (!picture) {
      out[0] = {{0, 0, 1, 1}, Pixels(area), &kWhite};
      return 1;
    }
    if (!picture->Sliced()) {
      out[0] = {{0, 0, picture->width, picture->height}, Pixels(area), &picture->pieces[0]};
      return 1;
    }
    const int* b = picture->border;
    float k = sliceScale;
    if (b[0] + b[2] > 0) k = std::min(k, area.width / static_cast<float>(b[0] + b[2]));
    if (b[1] + b[3] > 0) k = std::min(k, area.height / static_cast<float>(b[1] + b[3]));
    const int sx[4] = {0, b[0], picture->width - b[2], picture->width};
    const int sy[4] = {0, b[1], picture->height - b[3], picture->height};
    const float wx[4] = {area.x, area.x + b[0] * k, area.xMax() - b[2] * k, area.xMax()};
    const float wy[4] = {area.y, area.y + b[1] * k, area.yMax() - b[3] * k, area.yMax()};
    int px[4], py[4];
    for (int i = 0; i < 4; ++i) {
      px[i] = static_cast<int>(std::lround(PixelX(wx[i])));
      py[i] = static_cast<int>(std::lround(PixelY(wy[i])));
    }
    int n = 0;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        SDL_Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        if (source.w > 0 && source.h > 0)
          out[n++] = {source, {px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]}, &picture->pieces[row * 3 + col]};
      }
    return n;
  }

  // A picture, or a plain rectangle when there is none, filling `area` in `color`. Nine slices
  // are never turned.
  void Shape(const TextureCache::Picture* picture, const Rect& area, const vz::DrawQuad& quad, const Color& color) {
    Piece pieces[9];
    int n = Pieces(picture, area, quad.sliceScale, pieces);
    SDL_Texture* texture = picture ? picture->texture : white;
    if (!texture) return;
    float rotation = picture && picture->Sliced() ? 0 : quad.rotation;
    bool whole = !picture || !picture->Sliced();
    for (int i = 0; i < n; ++i)
      Copy(texture, whole ? nullptr : &pieces[i].source, pieces[i].target, color, rotation, quad.pivot, pieces[i].holds);
  }

  void Quad(const vz::DrawQuad& quad) {
    const TextureCache::Picture* picture = quad.sprite ? pictures.Get(*quad.sprite) : nullptr;
    Rect area = quad.rect;
    if (picture && quad.fitAspect && picture->height > 0)
      area = area.FitAspect(static_cast<float>(picture->width) / static_cast<float>(picture->height));
    const Color rim = quad.outline.For(quad.color);
    if (DrawList::Visible(rim)) {
      if (OutlinedQuad(picture, area, quad, rim)) return;
      for (const auto& shift : kOutlineShifts) {
        Rect copy = area;
        copy.x += shift[0] * quad.outline.distance.x;
        copy.y += shift[1] * quad.outline.distance.y;
        Shape(picture, copy, quad, rim);
      }
    }
    if (DrawList::Visible(quad.color)) Shape(picture, area, quad, quad.color);
  }

  // The colours of an outlined shape drawn once: the shape opaque, its rim's alpha relative to
  // it, the shape's own alpha applied to the whole. False when that cannot stand for the layers
  // (an unfaded rim around a faded shape).
  static bool GroupColours(const Color& shape, const Color& rim, SDL_Color& shapeBytes, SDL_Color& rimBytes) {
    Uint8 alpha = Byte(shape.a);
    if (alpha == 0 || rim.a > shape.a + 1e-4f) return false;
    shapeBytes = {Byte(shape.r), Byte(shape.g), Byte(shape.b), 255};
    rimBytes = {Byte(rim.r), Byte(rim.g), Byte(rim.b), Byte(rim.a / shape.a)};
    return true;
  }

  // An outlined picture or rectangle from its one texture: the four copies in the rim's colour
  // and the shape over them, as the layers would lie.
  bool OutlinedQuad(const TextureCache::Picture* picture, const Rect& area, const vz::DrawQuad& quad, const Color& rim) {
    SDL_Color shapeBytes{}, rimBytes{};
    if (quad.rotation != 0 || !GroupColours(quad.color, rim, shapeBytes, rimBytes)) return false;
    if (picture && !picture->pixels) return false;
    struct Layer {
      Piece pieces[9];
      int count;
      SDL_Color color;
    };
    Layer layers[5];
    SDL_Rect bounds{};
    for (int i = 0; i < 5; ++i) {
      Rect a = area;
      if (i < 4) {
        a.x += kOutlineShifts[i][0] * quad.outline.distance.x;
        a.y += kOutlineShifts[i][1] * quad.outline.distance.y;
      }
      layers[i].count = Pieces(picture, a, quad.sliceScale, layers[i].pieces);
      layers[i].color = i < 4 ? rimBytes : shapeBytes;
      for (int p = 0; p < layers[i].count; ++p) {
        const SDL_Rect& t = layers[i].pieces[p].target;
        if (i == 0 && p == 0)
          bounds = t;
        else
          SDL_UnionRect(&bounds, &t, &bounds);
      }
    }
    if (bounds.w <= 0 || bounds.h <= 0) return true;
    if (Outside(bounds)) return true;
    std::string key = "Q";
    KeyAdd(key, picture ? picture->id : 0ul);
    KeyAdd(key, shapeBytes);
    KeyAdd(key, rimBytes);
    for (const Layer& layer : layers)
      for (int p = 0; p < layer.count; ++p) {
        SDL_Rect t = layer.pieces[p].target;
        t.x -= bounds.x;
        t.y -= bounds.y;
        KeyAdd(key, t);
      }
    const OutlineCache::Shape& shape = outlined.Get(key, [&] {
      return OutlineCache::Recipe{bounds.w, bounds.h, [&](SDL_Renderer* r) {
                                    SDL_Surface* source = picture ? picture->pixels : nullptr;
                                    SDL_Surface* pixel = nullptr;
                                    if (!source) {
                                      pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
                                      if (!pixel) return;
                                      SDL_FillRect(pixel, nullptr, 0xFFFFFFFFu);
                                      source = pixel;
                                    }
                                    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(r, source)) {
                                      SDL_SetTextureScaleMode(texture,
                                                              SDL_ScaleModeLinear);  // as the picture's own texture
                                      for (const Layer& layer : layers)
                                        for (int p = 0; p < layer.count; ++p) {
                                          SDL_Rect t = layer.pieces[p].target;
                                          t.x -= bounds.x;
                                          t.y -= bounds.y;
                                          PaintPiece(r, texture, layer.pieces[p], t, layer.color);
                                        }
                                      SDL_DestroyTexture(texture);
                                    }
                                    if (pixel) SDL_FreeSurface(pixel);
                                  }};
    });
    if (!shape.texture) return false;
    DrawShape(shape, bounds.x, bounds.y, quad.color.a);
    return true;
  }

  // An outlined shape's texture at (x, y): its opaque inside filled, the rest blended.
  void DrawShape(const OutlineCache::Shape& shape, int x, int y, float alpha) {
    SDL_Rect whole{x, y, shape.width, shape.height};
    Color fade{1, 1, 1, alpha};
    if (shape.innerWidth <= 0 || Byte(alpha) != 255) {
      Copy(shape.texture, nullptr, whole, fade, 0, {});
      return;
    }
    const int ix = shape.innerX, iy = shape.innerY, iw = shape.innerWidth, ih = shape.innerHeight;
    Fill({x + ix, y + iy, iw, ih}, {static_cast<Uint8>(shape.innerColor >> 16), static_cast<Uint8>(shape.innerColor >> 8),
                                    static_cast<Uint8>(shape.innerColor), 255});
    const SDL_Rect bands[4] = {{0, 0, shape.width, iy},
                               {0, iy + ih, shape.width, shape.height - iy - ih},
                               {0, iy, ix, ih},
                               {ix + iw, iy, shape.width - ix - iw, ih}};
    for (const SDL_Rect& band : bands) {
      if (band.w <= 0 || band.h <= 0) continue;
      Copy(shape.texture, &band, {x + band.x, y + band.y, band.w, band.h}, fade, 0, {});
    }
  }

  // An outline's shift in pixels: at least one each way it moves, so a thin rim stays visible.
  static int ShiftPixels(float shift, float scale) {
    int pixels = static_cast<int>(std::lround(std::abs(shift) * scale));
    if (pixels == 0 && shift != 0) pixels = 1;
    return shift < 0 ? -pixels : pixels;
  }

  void Text(const vz::DrawText& text) {
    int face = fonts.FaceOf(text.font, text.style);
    if (face == FontLibrary::kNoFace || text.runs.empty()) return;
    float sx = text.scale.x * box.scale, sy = text.scale.y * box.scale;
    int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * sy)));
    if (pixelSize > 2000) return;  // a runaway scale: nothing sensible to draw
    bool rimmed = false;
    for (const DrawTextRun& run : text.runs) rimmed = rimmed || DrawList::Visible(text.outline.For(run.color));
    if (rimmed && OutlinedText(text, face, pixelSize, sx, sy)) return;
    // The outline of every run under every run.
    if (rimmed)
      for (const DrawTextRun& run : text.runs) {
        Color rim = text.outline.For(run.color);
        if (!DrawList::Visible(rim)) continue;
        for (const auto& shift : kOutlineShifts)
          Run(text, run, face, pixelSize, sx, sy, rim,
              ShiftPixels(shift[0] * text.outline.distance.x, sx), ShiftPixels(shift[1] * text.outline.distance.y, sy));
      }
    for (const DrawTextRun& run : text.runs)
      if (DrawList::Visible(run.color)) Run(text, run, face, pixelSize, sx, sy, run.color, 0, 0);
  }

  SDL_Point RunOrigin(const DrawTextRun& run) const {
    return {static_cast<int>(std::lround(PixelX(run.origin.x))), static_cast<int>(std::lround(PixelY(run.origin.y)))};
  }

  void Run(const vz::DrawText& text, const DrawTextRun& run, int face, int pixelSize, float sx, float sy,
           const Color& color, int shiftX, int shiftY) {
    const TextTextureCache::Entry& entry = texts.Get(face, pixelSize, run.text);
    if (!entry.texture) return;
    SDL_Point at = RunOrigin(run);
    SDL_Rect target{at.x + shiftX, at.y + shiftY, static_cast<int>(std::lround(entry.width * (sx / sy))), entry.height};
    Copy(entry.texture, nullptr, target, color, text.rotation, text.pivot);
  }

  // A label and its rim from one texture, when it is upright, unstretched and of one alpha.
  bool OutlinedText(const vz::DrawText& text, int face, int pixelSize, float sx, float sy) {
    if (text.rotation != 0 || sx != sy) return false;
    const float alpha = text.runs.front().color.a;
    SDL_Color shapeBytes{}, rimBytes{};
    for (const DrawTextRun& run : text.runs)
      if (run.color.a != alpha || !GroupColours(run.color, text.outline.For(run.color), shapeBytes, rimBytes)) return false;
    const int shiftX = std::abs(ShiftPixels(text.outline.distance.x, sx));
    const int shiftY = std::abs(ShiftPixels(text.outline.distance.y, sy));
    // Each run lies where it would lie alone; the texture is keyed by where they lie from the
    // first, so a label that moves keeps its texture while their roundings agree.
    const SDL_Point anchor = RunOrigin(text.runs.front());
    auto relative = [&](const DrawTextRun& run) {
      SDL_Point at = RunOrigin(run);
      return SDL_Point{at.x - anchor.x, at.y - anchor.y};
    };
    SDL_Point low{0, 0};
    for (const DrawTextRun& run : text.runs) {
      SDL_Point at = relative(run);
      low.x = std::min(low.x, at.x);
      low.y = std::min(low.y, at.y);
    }
    const SDL_Point origin{anchor.x + low.x - shiftX, anchor.y + low.y - shiftY};
    std::string key = "T";
    KeyAdd(key, face);
    KeyAdd(key, pixelSize);
    KeyAdd(key, rimBytes);
    KeyAdd(key, shiftX);
    KeyAdd(key, shiftY);
    for (const DrawTextRun& run : text.runs) {
      SDL_Point at = relative(run);
      GroupColours(run.color, text.outline.For(run.color), shapeBytes, rimBytes);
      KeyAdd(key, at.x);
      KeyAdd(key, at.y);
      KeyAdd(key, shapeBytes);
      KeyAdd(key, run.text.size());
      key += run.text;
    }
    const OutlineCache::Shape& shape = outlined.Get(key, [&] {
      // The runs in white at their places: the rim's four copies of every run, then the runs.
      struct Glyphs {
        SDL_Surface* surface;
        SDL_Point at;
        SDL_Color color;
        SDL_Color rim;
      };
      auto glyphs = std::make_shared<std::vector<Glyphs>>();
      OutlineCache::Recipe recipe;
      for (const DrawTextRun& run : text.runs) {
        SDL_Color runBytes{}, runRim{};
        GroupColours(run.color, text.outline.For(run.color), runBytes, runRim);
        SDL_Surface* surface = fonts.RenderWhite(face, pixelSize, run.text);
        if (!surface) continue;
        SDL_Point at = relative(run);
        at.x += shiftX - low.x;
        at.y += shiftY - low.y;
        recipe.width = std::max(recipe.width, at.x + surface->w + shiftX);
        recipe.height = std::max(recipe.height, at.y + surface->h + shiftY);
        glyphs->push_back({surface, at, runBytes, runRim});
      }
      recipe.paint = [glyphs, shiftX, shiftY](SDL_Renderer* r) {
        std::vector<SDL_Texture*> textures;
        for (const Glyphs& g : *glyphs) textures.push_back(SDL_CreateTextureFromSurface(r, g.surface));
        for (int pass = 0; pass < 5; ++pass)
          for (std::size_t i = 0; i < glyphs->size(); ++i) {
            const Glyphs& g = (*glyphs)[i];
            if (!textures[i]) continue;
            SDL_Color c = pass < 4 ? g.rim : g.color;
            int dx = pass < 4 ? static_cast<int>(kOutlineShifts[pass][0]) * shiftX : 0;
            int dy = pass < 4 ? static_cast<int>(kOutlineShifts[pass][1]) * shiftY : 0;
            SDL_Rect target{g.at.x + dx, g.at.y + dy, g.surface->w, g.surface->h};
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(textures[i], c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(textures[i], c.a);
            if (c.a != 0) SDL_RenderCopy(r, textures[i], nullptr, &target);
          }
        SDL_RenderFlush(r);
        for (SDL_Texture* t : textures)
          if (t) SDL_DestroyTexture(t);
        for (const Glyphs& g : *glyphs) SDL_FreeSurface(g.surface);
        glyphs->clear();
      };
      return recipe;
    });
    if (!shape.texture) return false;
    DrawShape(shape, origin.x, origin.y, alpha);
    return true;
  }

  // Triangles back to front by their mean depth, so the nearer cover the farther.
  void Mesh(const vz::DrawMesh& mesh) {
    std::size_t triangles = mesh.vertices.size() / 3;
    if (triangles == 0) return;
    auto depth = [&](std::size_t t) {
      return mesh.vertices[3 * t].depth + mesh.vertices[3 * t + 1].depth + mesh.vertices[3 * t + 2].depth;
    };
    std::vector<std::size_t> order(triangles);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) > depth(b); });
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(3 * triangles);
    for (std::size_t t : order)
      for (std::size_t i = 3 * t; i < 3 * t + 3; ++i) {
        const MeshVertex& v = mesh.vertices[i];
        vertices.push_back({{PixelX(v.position.x), PixelY(v.position.y)}, Bytes(v.color), {v.uv.x, v.uv.y}});
      }
    const TextureCache::Picture* picture = mesh.texture ? pictures.Get(*mesh.texture) : nullptr;
    SDL_Texture* texture = picture ? picture->texture : nullptr;
    if (texture) {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    } else {
      bool opaque = std::all_of(mesh.vertices.begin(), mesh.vertices.end(), [](const MeshVertex& v) { return v.color.a >= 1; });
      SetDrawBlend(opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }

  // The pixels a command may touch, before clipping; the whole output when that is not plain.
  SDL_Rect Bounds(const DrawCommand& command, int width, int height) {
    const SDL_Rect all{0, 0, width, height};
    if (std::holds_alternative<DrawClip>(command)) return {};
    if (auto* quad = std::get_if<DrawQuad>(&command)) {
      if (quad->rotation != 0) return all;
      Rect area = quad->rect;
      if (DrawList::Visible(quad->outline.For(quad->color))) {
        float dx = std::abs(quad->outline.distance.x), dy = std::abs(quad->outline.distance.y);
        area = {area.x - dx, area.y - dy, area.width + 2 * dx, area.height + 2 * dy};
      }
      SDL_Rect r = Pixels(area);
      return {r.x - 1, r.y - 1, r.w + 2, r.h + 2};
    }
    if (auto* text = std::get_if<DrawText>(&command)) {
      if (text->rotation != 0) return all;
      int face = fonts.FaceOf(text->font, text->style);
      if (face == FontLibrary::kNoFace) return {};
      float sx = text->scale.x * box.scale, sy = text->scale.y * box.scale;
      int pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize * sy)));
      if (pixelSize > 2000) return {};
      int shiftX = std::abs(ShiftPixels(text->outline.distance.x, sx)), shiftY = std::abs(ShiftPixels(text->outline.distance.y, sy));
      int lineHeight = static_cast<int>(std::ceil(fonts.GlyphHeight(face, pixelSize)));
      SDL_Rect r{};
      for (std::size_t i = 0; i < text->runs.size(); ++i) {
        SDL_Point at = RunOrigin(text->runs[i]);
        int w = static_cast<int>(std::ceil(fonts.Width(face, pixelSize, text->runs[i].text) * (sx / sy)));
        SDL_Rect run{at.x - shiftX - 1, at.y - shiftY - 1, w + 2 * shiftX + 2, lineHeight + 2 * shiftY + 2};
        if (i == 0) r = run;
        else SDL_UnionRect(&r, &run, &r);
      }
      return r;
    }
    return all;  // a world's triangles
  }

  void EndFrame() {
    texts.EndFrame();
    pictures.EndFrame();
    outlined.EndFrame();
  }
};

class SdlRenderer::Preparation {
 public:
  std::vector<TextureCache::Prepared> pictures;
  struct Piece {
    int face, pixelSize;
    std::string text;
    SDL_Surface* white;
  };
  std::vector<Piece> texts;
  ~Preparation() {
    for (Piece& p : texts)
      if (p.white) SDL_FreeSurface(p.white);
  }
};

std::shared_ptr<SdlRenderer::Preparation> SdlRenderer::Prepare(const DrawList& list, FontLibrary& fonts, int width,
                                                               int height) {
  auto prepared = std::make_shared<Preparation>();
  const Letterbox box = Letterbox::Fit(width, height);
  std::vector<std::string> paths;
  auto picture = [&](const Sprite* sprite) {
    if (!sprite || sprite->path.empty() || sprite->encoded) return;
    if (std::find(paths.begin(), paths.end(), sprite->path) != paths.end()) return;
    paths.push_back(sprite->path);
    prepared->pictures.push_back(TextureCache::Prepare(sprite->path));
  };
  for (const DrawCommand& command : list.commands()) {
    if (auto* quad = std::get_if<DrawQuad>(&command)) picture(quad->sprite);
    if (auto* mesh = std::get_if<DrawMesh>(&command)) picture(mesh->texture);
    if (auto* text = std::get_if<DrawText>(&command)) {
      int face = fonts.FaceOf(text->font, text->style);
      if (face == FontLibrary::kNoFace) continue;
      // As the frame will size it (Impl::Text).
      int pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize * text->scale.y * box.scale)));
      if (pixelSize > 2000) continue;
      for (const DrawTextRun& run : text->runs)
        prepared->texts.push_back({face, pixelSize, run.text, fonts.RenderWhite(face, pixelSize, run.text)});
    }
  }
  return prepared;
}

void SdlRenderer::Adopt(const std::shared_ptr<Preparation>& prepared) {
  if (!prepared) return;
  for (const TextureCache::Prepared& picture : prepared->pictures) impl_->pictures.Adopt(picture);
  for (const Preparation::Piece& piece : prepared->texts) {
    if (piece.white) ++piece.white->refcount;  // the cache takes a hold of its own
    impl_->texts.Adopt(piece.face, piece.pixelSize, piece.text, piece.white);
  }
}

SDL_Surface* SdlRenderer::DrawOffscreen(const DrawList& list, FontLibrary& fonts, int width, int height,
                                        const std::shared_ptr<Preparation>& prepared) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    SdlRenderer backend(renderer, fonts);
    backend.Adopt(prepared);
    backend.Draw(list);
    SDL_RenderFlush(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : impl_(std::make_unique<Impl>(renderer, fonts)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Draw(const DrawList& list) {
  Impl& d = *impl_;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(d.renderer, &width, &height);
  d.box = Letterbox::Fit(width, height);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  d.drawBlend = SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  d.canvas = d.Pixels({0, 0, Letterbox::kReferenceWidth, Letterbox::kReferenceHeight});
  const auto& commands = list.commands();
  std::size_t first = 0;
  std::optional<Rect> clipAfter;
  d.damage.reset();
  if (d.history) {
    // Software output keeps the last frame: only what changed is drawn again, over it.
    FrameHistory::Geometry geometry{[&](std::size_t i) { return d.Bounds(commands[i], width, height); },
                                    [&](const std::optional<Rect>& area) { return d.ClipOf(area); }};
    d.damage = d.history->Begin(list, width, height, d.pictures.Generation(), geometry);
    first = d.history->Restore(clipAfter);
  }
  if (first == 0) {
    if (d.canvas.x > 0 || d.canvas.y > 0 || d.canvas.w < width || d.canvas.h < height) {
      SDL_SetRenderDrawColor(d.renderer, kBars.r, kBars.g, kBars.b, kBars.a);
      SDL_Rect output{0, 0, width, height};
      SDL_RenderFillRect(d.renderer, &output);
    }
    SDL_SetRenderDrawColor(d.renderer, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
    SDL_RenderFillRect(d.renderer, &d.canvas);
  }
  // Nothing spills into the bars: whatever lies off the canvas stays hidden, as on a phone.
  d.clip = {};
  d.SetClip(clipAfter);

  for (std::size_t i = first; i < commands.size(); ++i) {
    if (d.history) d.history->BeforeCommand(i);
    const DrawCommand& command = commands[i];
    if (auto* clip = std::get_if<DrawClip>(&command)) {
      d.SetClip(clip->area);
      continue;
    }
    if (d.history && !d.history->Touches(i)) continue;
    if (auto* quad = std::get_if<DrawQuad>(&command))
      d.Quad(*quad);
    else if (auto* text = std::get_if<DrawText>(&command))
      d.Text(*text);
    else if (auto* mesh = std::get_if<DrawMesh>(&command))
      d.Mesh(*mesh);
  }
  SDL_RenderSetClipRect(d.renderer, nullptr);
  if (d.history) d.history->End(d.pictures.Generation());
  d.EndFrame();
}

}  // namespace vz
