/*
 * Asks SystemFont::Match for fonts by family and style and checks the file, the family name and
 * the missing-style flags it returns, against the fonts really installed on the machine.
 */
#include "frontend/system_font.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vz {
namespace {

// fonts-dejavu-core is among the build's packages, as it is among the app's dependencies.
TEST(SystemFont, EachStyleOfDejaVuSansIsItsOwnFileAndNeedsNothingSynthesised) {
  struct Case {
    FontStyle style;
    const char* file;
  } cases[] = {{FontStyle::Normal, "DejaVuSans.ttf"},
               {FontStyle::Bold, "DejaVuSans-Bold.ttf"},
               {FontStyle::Italic, "DejaVuSans-Oblique.ttf"},
               {FontStyle::BoldItalic, "DejaVuSans-BoldOblique.ttf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto font = SystemFont::Match("DejaVu Sans", c.style);
    // The result can be empty, so the test must stop here before it dereferences it.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->file.filename(), c.file);
    EXPECT_EQ(font->family, "DejaVu Sans");
    EXPECT_FALSE(font->boldMissing);
    EXPECT_FALSE(font->italicMissing);
  }
}

TEST(SystemFont, AFamilyThatIsNotInstalledGetsAnInstalledSubstituteNamedAsItIs) {
  auto font = SystemFont::Match("No Such Family Voskozarn", FontStyle::Normal);
  ASSERT_TRUE(font);
  EXPECT_TRUE(std::filesystem::is_regular_file(font->file)) << font->file;
  // The substitute carries its own family name, so a caller can tell from `family` that the
  // request was not met.
  EXPECT_NE(font->family, "No Such Family Voskozarn");
}

}  // namespace
}  // namespace vz
