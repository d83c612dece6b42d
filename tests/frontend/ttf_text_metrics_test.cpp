/*
 * Measures strings with TtfTextMetrics on a real FontLibrary and checks proportions rather than
 * exact pixels.
 */
#include "frontend/ttf_text_metrics.h"

#include <gtest/gtest.h>

#include "frontend/font_library.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

TEST(TtfTextMetricsTest, MeasuresTheFontsOwnWidths) {
  FontLibrary fonts;
  TtfTextMetrics metrics(fonts);
  Text text;
  text.fontSize = 60;
  EXPECT_GT(metrics.Width(text, "WWW"), metrics.Width(text, "iii") * 1.5f);
  EXPECT_GT(metrics.LineHeight(text), 60);
  EXPECT_GT(metrics.GlyphHeight(text), 40);
  EXPECT_LE(metrics.GlyphHeight(text), metrics.LineHeight(text)) << "glyphs fit in their line";
  float small = metrics.Width(text, "Soundboard");
  text.fontSize = 180;
  // Three per cent of slack leaves room for rounding: a width of 100 at size 60 may come out as
  // 291 to 309 at 180.
  EXPECT_NEAR(metrics.Width(text, "Soundboard"), 3 * small, 0.03f * 3 * small) << "widths scale with the size";
}

}  // namespace
}  // namespace vz
