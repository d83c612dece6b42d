#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font_style.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace vz {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label drawn in the object's rectangle. Labels do not take taps unless raycastTarget is set,
// so a caption over a button never steals the button's tap.
class Text : public Graphic {
 public:
  Text();

  std::string text;
  int fontSize = 40;
  std::string font;  // a font file under the assets folder; empty: the default font
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // wraps at the rectangle's width; otherwise lines overflow it
  bool richText = true;  // reads <color=#RRGGBB> tags; otherwise shows them as written
  float lineSpacing = 1;

  // The runs of the text with their colours before the tint (the renderer multiplies by `tint`).
  std::vector<TextRun> Runs() const;
  // The lines as drawn in a rectangle of the given width, measured by TextMetrics::Current().
  std::vector<TextLine> Lines(float width) const;
  float LineHeight() const;
  // The size the text needs when wrapped at the given width (no text: zero).
  Vec2 PreferredSize(float width) const;
};

}  // namespace vz
