#include "frontend/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/font_library.h"
#include "frontend/letterbox.h"
#include "frontend/text_texture_cache.h"
#include "frontend/texture_cache.h"
#include "platform/engine/game_object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

constexpr SDL_Color kBars{18, 18, 24, 255};
// Behind every scene: what shows where a scene draws nothing.
constexpr SDL_Color kCanvas{255, 255, 255, 255};

Uint8 Byte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

bool Invisible(const Color& c) { return Byte(c.a) == 0; }

// The four shifts of an outline, as the Outline component describes it.
constexpr float kOutlineShifts[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Wrapped lines of a label as last drawn, reused while nothing they depend on changes.
struct LinesEntry {
  std::string text;
  int fontSize = 0;
  std::string font;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true, richText = true;
  Color color;
  float width = 0, lineSpacing = 1;

  std::vector<TextLine> lines;
  std::vector<std::vector<float>> runWidths;  // measured at the reference size, per line and run
  float lineHeight = 0;
  long lastUsed = 0;

  bool Matches(const Text& t, float w) const {
    return fontSize == t.fontSize && width == w && wrap == t.wrap && richText == t.richText &&
           fontStyle == t.fontStyle && lineSpacing == t.lineSpacing && color == t.color && text == t.text &&
           font == t.font;
  }
};

}  // namespace

struct SceneRenderer::Impl {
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
  std::unordered_map<const Text*, LinesEntry> lines;
  long frame = 0;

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
            const DrawItem& item, bool turned, const TextureCache::Picture::Piece* piece = nullptr) {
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
    SDL_Point centre{static_cast<int>(std::lround(PixelX(item.pivot.x))) - target.x,
                     static_cast<int>(std::lround(PixelY(item.pivot.y))) - target.y};
    SDL_RenderCopyEx(renderer, texture, source, &target, item.rotation, &centre, SDL_FLIP_NONE);
  }

  // A picture, or a plain rectangle when there is none, filling `area` in `color`.
  void Shape(const TextureCache::Picture* picture, const Rect& area, const Color& color, const DrawItem& item,
             float sliceScale) {
    static constexpr TextureCache::Picture::Piece kWhite{true, true, 255, 255, 255};
    bool turned = item.rotation != 0;
    SDL_Rect target = Pixels(area);
    if (!picture) {
      if (white) Copy(white, nullptr, target, color, item, turned, &kWhite);
      return;
    }
    if (!picture->Sliced()) {
      Copy(picture->texture, nullptr, target, color, item, turned, &picture->pieces[0]);
      return;
    }
    // Nine slices: corners keep their size (shrunk together when the rectangle is too small for
    // them), edges stretch one way, the middle both ways.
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
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        SDL_Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        SDL_Rect piece{px[col], py[row], px[col + 1] - px[col], py[row + 1] - py[row]};
        if (source.w > 0 && source.h > 0)
          Copy(picture->texture, &source, piece, color, item, false, &picture->pieces[row * 3 + col]);
      }
  }

  void DrawImage(const DrawItem& item) {
    const Image& image = *item.image;
    const TextureCache::Picture* picture = image.sprite.Empty() ? nullptr : pictures.Get(image.sprite);
    Rect area = item.rect;
    if (picture && image.preserveAspect && picture->height > 0)
      area = area.FitAspect(static_cast<float>(picture->width) / static_cast<float>(picture->height));
    // Slices keep their size in the object's own units, so a scaled-up button has larger corners.
    float sliceScale = 1;
    if (picture && picture->Sliced()) {
      float localWidth = Layout::SpaceOf(*item.object).rect.width;
      if (localWidth > 0) sliceScale = item.rect.width / localWidth;
    }
    if (item.outline) {
      Color c = item.outline->DrawColor(item.color);
      if (!Invisible(c))
        for (const auto& shift : kOutlineShifts) {
          Rect shifted = area;
          shifted.x += shift[0] * item.outline->effectDistance.x;
          shifted.y += shift[1] * item.outline->effectDistance.y;
          Shape(picture, shifted, c, item, sliceScale);
        }
    }
    if (!Invisible(item.color)) Shape(picture, area, item.color, item, sliceScale);
  }

  const LinesEntry& LinesOf(const Text& text, float width) {
    LinesEntry& entry = lines[&text];
    entry.lastUsed = frame;
    if (!entry.lines.empty() && entry.Matches(text, width)) return entry;
    entry.text = text.text;
    entry.fontSize = text.fontSize;
    entry.font = text.font;
    entry.fontStyle = text.fontStyle;
    entry.wrap = text.wrap;
    entry.richText = text.richText;
    entry.color = text.color;
    entry.width = width;
    entry.lineSpacing = text.lineSpacing;
    entry.lines = text.Lines(width);
    entry.lineHeight = text.LineHeight();
    int face = fonts.FaceOf(text);
    entry.runWidths.clear();
    for (const TextLine& line : entry.lines) {
      std::vector<float> widths;
      for (const TextRun& run : line.runs) widths.push_back(fonts.Width(face, text.fontSize, run.text));
      entry.runWidths.push_back(std::move(widths));
    }
    return entry;
  }

  void DrawText(const DrawItem& item) {
    const Text& text = *item.text;
    if (text.text.empty()) return;
    int face = fonts.FaceOf(text);
    if (face == FontLibrary::kNoFace) return;
    // Labels wrap in their own units; a scaled parent (a button that pops) scales the drawing.
    Layout::Space space = Layout::SpaceOf(*item.object);
    const Rect& local = space.rect;
    const LinesEntry& laid = LinesOf(text, local.width);
    float sx = std::abs(space.sx) * box.scale, sy = std::abs(space.sy) * box.scale;
    int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * sy)));
    if (pixelSize > 2000) return;  // a runaway scale: nothing sensible to draw

    float glyphHeight = fonts.GlyphHeight(face, text.fontSize);
    float block = laid.lineHeight * static_cast<float>(laid.lines.size());
    float top = local.y;
    switch (text.alignment) {
      case TextAnchor::MiddleLeft:
      case TextAnchor::MiddleCenter:
      case TextAnchor::MiddleRight:
        top = local.y + (local.height - block) / 2;
        break;
      case TextAnchor::LowerLeft:
      case TextAnchor::LowerCenter:
      case TextAnchor::LowerRight:
        top = local.yMax() - block;
        break;
      default:
        break;
    }
    int column = static_cast<int>(text.alignment) % 3;  // left, centre, right

    struct Placed {
      const TextTextureCache::Entry* entry;
      SDL_Rect target;
      Color color;
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
      const TextLine& line = laid.lines[i];
      float x = column == 0 ? local.x : column == 1 ? local.x + (local.width - line.width) / 2 : local.xMax() - line.width;
      float y = top + laid.lineHeight * static_cast<float>(i) + (laid.lineHeight - glyphHeight) / 2;
      for (std::size_t r = 0; r < line.runs.size(); ++r) {
        const TextRun& run = line.runs[r];
        const TextTextureCache::Entry& entry = texts.Get(face, pixelSize, run.text);
        if (entry.texture) {
          Vec2 at = space.ToWorld({x, y});
          int width = static_cast<int>(std::lround(entry.width * (sx / sy)));
          placed.push_back({&entry,
                            {static_cast<int>(std::lround(PixelX(at.x))), static_cast<int>(std::lround(PixelY(at.y))),
                             width, entry.height},
                            run.color * text.tint});
        }
        x += laid.runWidths[i][r];
      }
    }
    bool turned = item.rotation != 0;
    if (item.outline) {
      int dx = static_cast<int>(std::lround(item.outline->effectDistance.x * sx));
      int dy = static_cast<int>(std::lround(item.outline->effectDistance.y * sy));
      if (dx == 0 && item.outline->effectDistance.x != 0) dx = 1;
      if (dy == 0 && item.outline->effectDistance.y != 0) dy = 1;
      for (const Placed& p : placed) {
        Color c = item.outline->DrawColor(p.color);
        if (Invisible(c)) continue;
        for (const auto& shift : kOutlineShifts) {
          SDL_Rect shifted = p.target;
          shifted.x += static_cast<int>(shift[0]) * dx;
          shifted.y += static_cast<int>(shift[1]) * dy;
          Copy(p.entry->texture, nullptr, shifted, c, item, turned);
        }
      }
    }
    for (const Placed& p : placed)
      if (!Invisible(p.color)) Copy(p.entry->texture, nullptr, p.target, p.color, item, turned);
  }

  void EndFrame() {
    ++frame;
    texts.EndFrame();
    pictures.EndFrame();
    if (frame % 60 == 0)
      std::erase_if(lines, [this](const auto& pair) { return frame - pair.second.lastUsed > 60; });
  }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : impl_(std::make_unique<Impl>(renderer, fonts)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::DrawFrame() {
  Impl& d = *impl_;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(d.renderer, &width, &height);
  d.box = Letterbox::Fit(width, height);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  d.drawBlend = SDL_BLENDMODE_NONE;
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  d.canvas = d.Pixels(Layout::CanvasRect());
  if (d.canvas.x > 0 || d.canvas.y > 0 || d.canvas.w < width || d.canvas.h < height) {
    SDL_SetRenderDrawColor(d.renderer, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(d.renderer);
  }
  SDL_SetRenderDrawColor(d.renderer, kCanvas.r, kCanvas.g, kCanvas.b, kCanvas.a);
  SDL_RenderFillRect(d.renderer, &d.canvas);
  // Nothing spills into the bars: whatever lies off the canvas stays hidden, as on a phone.
  d.clip = d.canvas;
  SDL_RenderSetClipRect(d.renderer, &d.clip);

  for (const DrawItem& item : DrawList::Collect()) {
    d.SetClip(item.clip);
    if (item.image)
      d.DrawImage(item);
    else if (item.text)
      d.DrawText(item);
  }
  SDL_RenderSetClipRect(d.renderer, nullptr);
  d.EndFrame();
}

}  // namespace vz
