/*
 * Checks how styled runs of text are broken into lines, using a measure of one unit a character so
 * that widths can be counted by hand. Plain strings cover newlines, spaces and overlong words; a
 * parsed rich text then shows that a line keeps its runs and colours.
 */
#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vz {
namespace {

const Color kGrey = Color::Bytes(50, 50, 50, 128);

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    std::string s;
    for (const auto& run : line.runs) s += run.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtSpacesWithinTheWidth) {
  auto oneEach = [](std::string_view s) { return static_cast<float>(s.size()); };  // one unit a character
  struct Case {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // A word wider than the line is cut at the width, and its rest, "kl", still shares a line with
  // "xy". Spaces at a wrap are dropped, but leading ones stay.
  const Case cases[] = {
      {"the quick brown fox", 10, true, {"the quick", "brown fox"}},
      {"the quick brown fox", 10, false, {"the quick brown fox"}},
      {"one\n\ntwo", 100, true, {"one", "", "two"}},
      {"  indented", 100, true, {"  indented"}},
      {"abcdefghijkl xy", 5, true, {"abcde", "fghij", "kl xy"}},
      {"wrap   here", 6, true, {"wrap", "here"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto lines = TextLayout::Break({{c.text, kGrey}}, c.width, c.wrap, oneEach);
    EXPECT_EQ(LineTexts(lines), c.lines);
    for (const auto& line : lines) EXPECT_LE(line.width, c.wrap ? c.width : 1000);
  }

  auto coloured = TextLayout::Break(RichText::Parse("ab<color=#FF0000>cd ef</color>", kGrey), 4, true, oneEach);
  ASSERT_EQ(coloured.size(), 2u);
  // The tag gives no alpha, so the run keeps the base colour's.
  EXPECT_EQ(coloured[0].runs, (std::vector<TextRun>{{"ab", kGrey}, {"cd", {1, 0, 0, kGrey.a}}}));
  EXPECT_FLOAT_EQ(coloured[1].width, 2);
}

}  // namespace
}  // namespace vz
