#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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
      Rect at{quad->rect.x + quad->offset.x, quad->rect.y + quad->offset.y, quad->rect.width, quad->rect.height};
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
  std::map<std::tuple<std::string, float, float>, Color> rims;
  clip.reset();
  for (std::size_t index = 0; index < frame.commands().size(); ++index) {
    const DrawCommand& command = frame.commands()[index];
    if (auto* c = std::get_if<DrawClip>(&command)) clip = c->area;
    const auto* run = std::get_if<DrawTextRun>(&command);
    if (!run) continue;
    const auto key = std::make_tuple(run->text, run->origin.x, run->origin.y);
    if (run->outlineShift.x != 0 || run->outlineShift.y != 0) {
      rims[key] = run->color;
      continue;
    }
    // The glyphs' box, measured as the layout measures the label.
    Text probe;
    probe.fontSize = run->fontSize;
    probe.font = run->font;
    probe.fontStyle = run->style;
    const TextMetrics& metrics = TextMetrics::Current();
    Rect box{run->origin.x, run->origin.y, metrics.Width(probe, run->text) * run->scale.x,
             metrics.GlyphHeight(probe) * run->scale.y};
    box = box.Intersect(Layout::CanvasRect());
    if (clip) box = box.Intersect(*clip);
    if (box.Empty() || coveredLater(index, box)) continue;

    const auto rim = rims.find(key);
    double worstOnBackground = 21, worstOnRim = 1;
    Color worstPixel = Color::White();
    target.Count(box, [&](SDL_Color p) {
      const Color behind = Color::Bytes(p.r, p.g, p.b);
      const Color fill = Over(run->color, behind);
      const double onBackground = ContrastRatio(fill, behind);
      if (onBackground < worstOnBackground) {
        worstOnBackground = onBackground;
        worstPixel = behind;
        worstOnRim = rim == rims.end() ? 1 : ContrastRatio(fill, Over(rim->second, behind));
      }
      return false;
    });
    if (TextReads(worstOnBackground, worstOnRim)) continue;
    char ratios[96];
    std::snprintf(ratios, sizeof ratios, ": %.2f:1 on the background, %.2f:1 on its rim", worstOnBackground,
                  worstOnRim);
    faults.push_back("\"" + run->text + "\" " + Hex(run->color) + " on " + Hex(worstPixel) + ratios);
  }
  return faults;
}

}  // namespace vz::test
