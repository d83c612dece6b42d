/*
 * Checks how text with colour tags is split into coloured runs, how the tags are stripped, and
 * that a label uses the parser only while its rich text is on.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/text.h"

namespace vz {
namespace {

// Half-transparent on purpose of the checks: a tag's alpha is multiplied by the base alpha, so
// #00FF0080 gives 128/255 * 128/255, about 0.25, and a tag without alpha keeps the base's.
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
    // Closing a nested tag returns to the enclosing colour, as "d" shows, and a closing tag with
    // nothing open stays in the text.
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

}  // namespace
}  // namespace vz
