#pragma once

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "tests/frontend/render_test_support.h"
#include "tests/support/contrast.h"

namespace vz::test {

inline std::string Hex(const Color& c) {
  char text[8];
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// Every text of a frame measured against what is really drawn behind it: the frame is drawn
// without its texts, and each run's fill is compared with every pixel under the run's glyph box
// (pictures included), the worst pixel counting. A run's outline copies are its rim. A text that
// something drawn later lies over (a list passing under the header, a menu under a sheet's shade)
// is not there to be read and is left out. Returns one line per text that does not read (see
// TextReads), naming its colours and ratios.
inline std::vector<std::string> UnreadableTexts(OffscreenTarget& target, const DrawList& frame) {
  DrawList background;
  // Where each quad lands, by its place in the frame.
  std::vector<std::pair<std::size_t, Rect>> quads;
  std::optional<Rect> clip;
  for (std::size_t i = 0; i < frame.commands().size(); ++i) {
    const DrawCommand& command = frame.commands()[i];
    if (auto* c = std::get_if<DrawClip>(&command)) {
      clip = c->area;
      background.SetClip(clip);
    }
    if (auto* quad = std::get_if<DrawQuad>(&command)) {
      background.Add(*quad);
      // With its outline, the shape covers its rect grown by the rim's copies.
      Rect at = quad->rect;
      if (DrawList::Visible(quad->outline.For(quad->color))) {
        const Vec2 d = quad->outline.distance;
        at = {at.x - d.x, at.y - d.y, at.width + 2 * d.x, at.height + 2 * d.y};
      }
      quads.emplace_back(i, clip ? at.Intersect(*clip) : at);
    }
    if (auto* mesh = std::get_if<DrawMesh>(&command)) background.Add(*mesh);
  }
  target.Draw(background);
  auto coveredLater = [&](std::size_t index, const Rect& box) {
    for (const auto& [at, rect] : quads)
      if (at > index && !rect.Intersect(box).Empty()) return true;
    return false;
  };

  std::vector<std::string> faults;
  clip.reset();
  for (std::size_t index = 0; index < frame.commands().size(); ++index) {
    const DrawCommand& command = frame.commands()[index];
    if (auto* c = std::get_if<DrawClip>(&command)) clip = c->area;
    const auto* label = std::get_if<DrawText>(&command);
    if (!label) continue;
    for (const DrawTextRun& run : label->runs) {
      // The glyphs' box, measured as the layout measures the label.
      Text probe;
      probe.fontSize = label->fontSize;
      probe.font = label->font;
      probe.fontStyle = label->style;
      const TextMetrics& metrics = TextMetrics::Current();
      Rect box{run.origin.x, run.origin.y, metrics.Width(probe, run.text) * label->scale.x,
               metrics.GlyphHeight(probe) * label->scale.y};
      box = box.Intersect(Layout::CanvasRect());
      if (clip) box = box.Intersect(*clip);
      if (box.Empty() || coveredLater(index, box)) continue;

      const Color rim = label->outline.For(run.color);
      const bool rimmed = DrawList::Visible(rim);
      double worstOnBackground = 21, worstOnRim = 1;
      Color worstPixel = Color::White();
      target.Count(box, [&](SDL_Color p) {
        const Color behind = Color::Bytes(p.r, p.g, p.b);
        const Color fill = Over(run.color, behind);
        const double onBackground = ContrastRatio(fill, behind);
        if (onBackground < worstOnBackground) {
          worstOnBackground = onBackground;
          worstPixel = behind;
          worstOnRim = rimmed ? ContrastRatio(fill, Over(rim, behind)) : 1;
        }
        return false;
      });
      if (TextReads(worstOnBackground, worstOnRim)) continue;
      char ratios[96];
      std::snprintf(ratios, sizeof ratios, ": %.2f:1 on the background, %.2f:1 on its rim", worstOnBackground,
                    worstOnRim);
      faults.push_back("\"" + run.text + "\" " + Hex(run.color) + " on " + Hex(worstPixel) + ratios);
    }
  }
  return faults;
}

}  // namespace vz::test
