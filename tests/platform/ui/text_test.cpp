#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/service.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_metrics.h"

namespace vz {
namespace {

const Color kGrey = Color::Bytes(50, 50, 50, 128);

TEST(RichText, ColourTagsBecomeRunsAndAnythingElseIsShownAsWritten) {
  const Color red{1, 0, 0, kGrey.a};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"Login   <color=#FF0000>Connection Failed (1)</color>", {{"Login   ", kGrey}, {"Connection Failed (1)", red}}},
      {"a<color=#00FF0080>b<color=\"#0000FF\">c</color>d</color>e",
       {{"a", kGrey}, {"b", {0, 1, 0, 128 / 255.0f * kGrey.a}}, {"c", {0, 0, 1, kGrey.a}}, {"d", {0, 1, 0, 128 / 255.0f * kGrey.a}}, {"e", kGrey}}},
      {"unclosed <color=#FF0000>red", {{"unclosed ", kGrey}, {"red", red}}},
      {"<b>x</color> <color=#GG0000>y", {{"<b>x</color> <color=#GG0000>y", kGrey}}},
      {"two\nlines", {{"two\nlines", kGrey}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RichText::Parse(c.text, kGrey), c.runs);
  }
  EXPECT_EQ(RichText::Strip(cases[0].text), "Login   Connection Failed (1)");

  Text label;
  label.color = kGrey;
  label.text = cases[0].text;
  EXPECT_EQ(label.Runs().size(), 2u);
  label.richText = false;
  EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{cases[0].text, kGrey}}));
}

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
  EXPECT_EQ(coloured[0].runs, (std::vector<TextRun>{{"ab", kGrey}, {"cd", {1, 0, 0, kGrey.a}}}));
  EXPECT_FLOAT_EQ(coloured[1].width, 2);
}

class FixedMetrics : public TextMetrics {
 public:
  float Width(const Text&, std::string_view piece) const override { return 30.0f * piece.size(); }
  float LineHeight(const Text& text) const override { return text.fontSize + 10.0f; }
};

TEST(Text, PreferredSizeFollowsTheInstalledMetrics) {
  Text label;
  label.fontSize = 40;
  label.text = "abc def";
  EXPECT_FLOAT_EQ(label.PreferredSize(1000).y, 48);  // the estimate: 1.2 em a line
  FixedMetrics fixed;
  std::optional<Service<TextMetrics>::Scope> installed;
  installed.emplace(fixed);
  EXPECT_EQ(label.PreferredSize(1000), (Vec2{210, 50}));
  EXPECT_EQ(label.PreferredSize(100), (Vec2{90, 100}));
  label.lineSpacing = 2;
  EXPECT_EQ(label.PreferredSize(100), (Vec2{90, 200}));
  label.text.clear();
  EXPECT_EQ(label.PreferredSize(100), (Vec2{0, 0}));
  installed.reset();
  label.text = "abc def";
  label.lineSpacing = 1;
  EXPECT_FLOAT_EQ(label.PreferredSize(1000).y, 48) << "the estimate is back once the metrics are gone";
}

}  // namespace
}  // namespace vz
