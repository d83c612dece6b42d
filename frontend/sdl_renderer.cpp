#include "frontend/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "frontend/font_library.h"
#include "frontend/letterbox.h"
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

  Impl(SDL_Renderer* r, FontLibrary& f) : renderer(r), pictures(r), texts(r, f), fonts(f) {
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software renderer draws on its window's surface, or on a surface of ours (screenshots).
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) {
      Uint32 format = SDL_GetWindowPixelFormat(window);
      if (SDL_BYTESPERPIXEL(format) == 4) targetFormat = format;
    }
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

  void SetClip(const std::optional<Rect>& area) {
    SDL_Rect wanted = canvas;
    if (area) {
      SDL_Rect inner = Pixels(*area);
      if (!SDL_IntersectRect(&canvas, &inner, &wanted)) wanted = {canvas.x, canvas.y, 0, 0};
    }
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

  // A picture, or a plain rectangle when there is none, filling `area` in `color`.
  void Shape(const TextureCache::Picture* picture, const Rect& area, const vz::DrawQuad& quad) {
    static constexpr TextureCache::Picture::Piece kWhite{true, true, 255, 255, 255};
    SDL_Rect target = Pixels(area);
    if (!picture) {
      if (white) Copy(white, nullptr, target, quad.color, quad.rotation, quad.pivot, &kWhite);
      return;
    }
    if (!picture->Sliced()) {
      Copy(picture->texture, nullptr, target, quad.color, quad.rotation, quad.pivot, &picture->pieces[0]);
      return;
    }
    // Nine slices: corners keep their size (shrunk together when the rectangle is too small for
    // them), edges stretch one way, the middle both ways.
    const int* b = picture->border;
    float k = quad.sliceScale;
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
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        SDL_Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        SDL_Rect piece{px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]};
        if (source.w > 0 && source.h > 0)
          Copy(picture->texture, &source, piece, quad.color, 0, quad.pivot, &picture->pieces[row * 3 + col]);
      }
  }

  void Quad(const vz::DrawQuad& quad) {
    const TextureCache::Picture* picture = quad.sprite ? pictures.Get(*quad.sprite) : nullptr;
    Rect area = quad.rect;
    if (picture && quad.fitAspect && picture->height > 0)
      area = area.FitAspect(static_cast<float>(picture->width) / static_cast<float>(picture->height));
    area.x += quad.offset.x;
    area.y += quad.offset.y;
    Shape(picture, area, quad);
  }

  // An outline's shift in pixels: at least one each way it moves, so a thin rim stays visible.
  static int ShiftPixels(float shift, float scale) {
    int pixels = static_cast<int>(std::lround(std::abs(shift) * scale));
    if (pixels == 0 && shift != 0) pixels = 1;
    return shift < 0 ? -pixels : pixels;
  }

  void TextRun(const vz::DrawTextRun& run) {
    int face = fonts.FaceOf(run.font, run.style);
    if (face == FontLibrary::kNoFace) return;
    float sx = run.scale.x * box.scale, sy = run.scale.y * box.scale;
    int pixelSize = std::max(1, static_cast<int>(std::lround(run.fontSize * sy)));
    if (pixelSize > 2000) return;  // a runaway scale: nothing sensible to draw
    const TextTextureCache::Entry& entry = texts.Get(face, pixelSize, run.text);
    if (!entry.texture) return;
    SDL_Rect target{static_cast<int>(std::lround(PixelX(run.origin.x))),
                    static_cast<int>(std::lround(PixelY(run.origin.y))),
                    static_cast<int>(std::lround(entry.width * (sx / sy))), entry.height};
    target.x += ShiftPixels(run.outlineShift.x, sx);
    target.y += ShiftPixels(run.outlineShift.y, sy);
    Copy(entry.texture, nullptr, target, run.color, run.rotation, run.pivot);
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

  void EndFrame() {
    texts.EndFrame();
    pictures.EndFrame();
  }
};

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
  if (d.canvas.x > 0 || d.canvas.y > 0 || d.canvas.w < width || d.canvas.h < height) {
    SDL_SetRenderDrawColor(d.renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(d.renderer);
  }
  SDL_SetRenderDrawColor(d.renderer, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
  SDL_RenderFillRect(d.renderer, &d.canvas);
  // Nothing spills into the bars: whatever lies off the canvas stays hidden, as on a phone.
  d.clip = d.canvas;
  SDL_RenderSetClipRect(d.renderer, &d.clip);

  for (const DrawCommand& command : list.commands()) {
    if (auto* clip = std::get_if<DrawClip>(&command))
      d.SetClip(clip->area);
    else if (auto* quad = std::get_if<DrawQuad>(&command))
      d.Quad(*quad);
    else if (auto* run = std::get_if<DrawTextRun>(&command))
      d.TextRun(*run);
    else if (auto* mesh = std::get_if<DrawMesh>(&command))
      d.Mesh(*mesh);
  }
  SDL_RenderSetClipRect(d.renderer, nullptr);
  d.EndFrame();
}

}  // namespace vz
