/*
 * Walks the UI tree once per Build and appends quads and texts to a draw list, with the focus ring
 * last so it lies on top. Walk carries each object's space and clip down the tree, while AddImage
 * and AddText turn components into primitives. Wrapped lines and run widths sit in a cache keyed
 * by label address and stamped with a frame counter, by which Build drops the entries that have
 * gone unused.
 */
#include "platform/ui/ui_pass.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/render/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_system.h"

namespace vz {
namespace {

// The keyboard's focus ring: a dark band with a white one inside, so it reads on light and on deep
// colours alike.
void AddFocusRing(DrawList& list, const Rect& around) {
  const float w = KeyboardFocus::kRingWidth;
  auto band = [&list](const Rect& r, float width, Color color) {
    // The left and right sides fit between the top and bottom ones, so no corner is drawn twice: a
    // 10 by 10 rect with width 2 gets sides 6 high.
    const Rect sides[] = {{r.x, r.y, r.width, width},
                          {r.x, r.yMax() - width, r.width, width},
                          {r.x, r.y + width, width, r.height - 2 * width},
                          {r.xMax() - width, r.y + width, width, r.height - 2 * width}};
    for (const Rect& side : sides) {
      DrawQuad quad;
      quad.rect = side;
      quad.color = color;
      list.Add(quad);
    }
  };
  const Rect outer{around.x - w, around.y - w, around.width + 2 * w, around.height + 2 * w};
  // The last primitive drawn may have left a scroll view's clip set, which would cut the ring.
  list.SetClip(std::nullopt);
  band(outer, w, Color{0.05f, 0.09f, 0.35f, 1});
  // This starts exactly at the edge of `around`, so the white band covers the object's own rim
  // while the dark one lies outside it.
  band({outer.x + w, outer.y + w, outer.width - 2 * w, outer.height - 2 * w}, w / 2, Color::White());
}

// Frames a label's lines are kept after it was last drawn.
constexpr long kKeepLinesFrames = 60;

// The wrapped lines of a label as last laid out, reused while nothing they depend on changes.
struct LaidOut {
  std::string text;
  int fontSize = 0;
  std::string font;
  FontStyle fontStyle = FontStyle::Normal;
  bool wrap = true, richText = true;
  Color color;
  float width = 0, lineSpacing = 1;

  std::vector<TextLine> lines;
  std::vector<std::vector<float>> runWidths;  // per line and run
  float lineHeight = 0;
  float glyphHeight = 0;
  long lastUsed = 0;

  // Compares the fields LinesOf copies. A new Text property that affects the lines must be added
  // in both places, or stale lines are drawn. The tint is left out because AddText applies it
  // afterwards, so a fade does not wrap the label again.
  bool Matches(const Text& t, float w) const {
    return fontSize == t.fontSize && width == w && wrap == t.wrap && richText == t.richText &&
           fontStyle == t.fontStyle && lineSpacing == t.lineSpacing && color == t.color && text == t.text &&
           font == t.font;
  }
};

}  // namespace

struct UiPass::Impl {
  DrawList* list = nullptr;
  std::unordered_map<const Text*, LaidOut> laidOut;
  long frame = 0;

  void Walk(const GameObject& object, const Layout::Space& space, const std::optional<Rect>& clip) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.activeSelf()) return;
    Rect world = space.World();
    // Only the object's own drawing is skipped outside the clip; its children are still walked,
    // since they may reach beyond its rect.
    if (!clip || !clip->Intersect(world).Empty()) {
      const Outline* outline = object.GetComponent<Outline>();
      if (outline && !outline->enabled) outline = nullptr;
      if (auto* image = object.GetComponent<Image>(); image && image->enabled)
        AddImage(object, *image, space, world, clip, outline);
      if (auto* text = object.GetComponent<Text>(); text && text->enabled)
        AddText(object, *text, space, clip, outline);
    }
    std::optional<Rect> inner = clip;
    if (auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->clipContent) {
      inner = clip ? clip->Intersect(world) : world;
      // Nothing below can show through an empty clip.
      if (inner->Empty()) return;
    }
    for (const auto& child : object.children()) Walk(*child, space.ForChild(*child), inner);
  }

  // Only what is drawn sets a clip.
  template <class Primitive>
  void Add(const std::optional<Rect>& clip, Primitive primitive) {
    list->SetClip(clip);
    list->Add(std::move(primitive));
  }

  static Vec2 Pivot(const GameObject& object, const Layout::Space& space) {
    const LayoutBox& box = object.layout;
    // The pivot is a fraction of the rect: x 10, width 200 and pivot 0.5 give 110 in local units,
    // which ToWorld then converts.
    return space.ToWorld(
        {space.rect.x + box.pivot.x * space.rect.width, space.rect.y + box.pivot.y * space.rect.height});
  }

  void AddImage(const GameObject& object, const Image& image, const Layout::Space& space, const Rect& world,
                const std::optional<Rect>& clip, const Outline* outline) {
    DrawQuad quad;
    quad.rect = world;
    quad.color = image.DrawColor();
    quad.sprite = image.sprite.Empty() ? nullptr : &image.sprite;
    quad.fitAspect = image.preserveAspect;
    // Slices keep their size in the object's own units, so a scaled-up button has larger corners.
    if (space.rect.width > 0) quad.sliceScale = world.width / space.rect.width;
    quad.rotation = object.transform.ScreenAngle();
    quad.pivot = Pivot(object, space);
    if (outline) quad.outline = OutlineOf(*outline);
    // An invisible fill may still have a visible outline, so either one is enough to draw the
    // quad.
    if (DrawList::Visible(quad.color) || DrawList::Visible(quad.outline.For(quad.color))) Add(clip, std::move(quad));
  }

  static DrawOutline OutlineOf(const Outline& outline) {
    return {outline.effectColor, outline.effectDistance, outline.useGraphicAlpha};
  }

  const LaidOut& LinesOf(const Text& text, float width) {
    // A new label gets an empty entry, which fails the check on `lines` below and is filled in. If
    // another label later takes the same address, Matches decides whether the old lines still fit.
    // Adding entries to the map does not move existing ones, so the returned reference outlasts
    // later insertions, though not the erasing of its entry.
    LaidOut& entry = laidOut[&text];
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
    const TextMetrics& metrics = TextMetrics::Current();
    entry.glyphHeight = metrics.GlyphHeight(text);
    // The entry may hold widths from an earlier layout. AddText indexes lines and widths with the
    // same numbers, so both must be rebuilt together.
    entry.runWidths.clear();
    for (const TextLine& line : entry.lines) {
      std::vector<float> widths;
      for (const TextRun& run : line.runs) widths.push_back(metrics.Width(text, run.text));
      entry.runWidths.push_back(std::move(widths));
    }
    return entry;
  }

  // Labels wrap in their own units; a scaled parent (a button that pops) scales the drawing.
  void AddText(const GameObject& object, const Text& text, const Layout::Space& space,
               const std::optional<Rect>& clip, const Outline* outline) {
    if (text.text.empty()) return;
    const Rect& local = space.rect;
    const LaidOut& laid = LinesOf(text, local.width);
    float block = laid.lineHeight * static_cast<float>(laid.lines.size());
    float top = local.y;
    switch (text.alignment) {
      case TextAnchor::MiddleLeft:
      case TextAnchor::MiddleCenter:
      case TextAnchor::MiddleRight:
        // Three lines of 24 in a height of 100 start 14 down. A block taller than the rect spills
        // out equally above and below.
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
    // Relies on the anchors being numbered row by row, left to right, starting at a multiple of
    // three.
    int column = static_cast<int>(text.alignment) % 3;  // left, centre, right

    DrawText label;
    label.font = text.font;
    label.style = text.fontStyle;
    label.fontSize = text.fontSize;
    // The sign is dropped here, so a negative scale still gives a positive glyph size; run
    // positions go through ToWorld with the sign intact.
    label.scale = {std::abs(space.sx), std::abs(space.sy)};
    label.rotation = object.transform.ScreenAngle();
    label.pivot = Pivot(object, space);
    if (outline) label.outline = OutlineOf(*outline);
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
      const TextLine& line = laid.lines[i];
      float x = column == 0 ? local.x : column == 1 ? local.x + (local.width - line.width) / 2 : local.xMax() - line.width;
      // Centres the glyphs in their line: line height 24 and glyph height 20 put them 2 lower.
      float y = top + laid.lineHeight * static_cast<float>(i) + (laid.lineHeight - laid.glyphHeight) / 2;
      for (std::size_t r = 0; r < line.runs.size(); ++r) {
        Color color = line.runs[r].color * text.tint;
        if (DrawList::Visible(color) || DrawList::Visible(label.outline.For(color)))
          label.runs.push_back({line.runs[r].text, space.ToWorld({x, y}), color});
        // Advances past skipped runs too, so an invisible run keeps its space.
        x += laid.runWidths[i][r];
      }
    }
    if (!label.runs.empty()) Add(clip, std::move(label));
  }
};

UiPass::UiPass() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to destroy it.
UiPass::~UiPass() = default;

void UiPass::Build(DrawList& list) {
  Impl& d = *impl_;
  d.list = &list;
  for (GameObject* root : Layout::Roots()) d.Walk(*root, Layout::Space::ForRoot(*root), std::nullopt);
  if (UiSystem* ui = Service<UiSystem>::Get())
    if (auto ring = ui->focus.RingRect()) AddFocusRing(list, *ring);
  // The list belongs to the caller, so the pointer is not kept after the call.
  d.list = nullptr;
  ++d.frame;
  // A label last drawn on frame 60 survives the sweep at 120, since 60 is not more than 60, and
  // goes at 180.
  if (d.frame % kKeepLinesFrames == 0)
    std::erase_if(d.laidOut, [&d](const auto& pair) { return d.frame - pair.second.lastUsed > kKeepLinesFrames; });
}

}  // namespace vz
