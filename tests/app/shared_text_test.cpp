/*
 * Checks that SharedText compares by content, and that SharesTextWith tells copies from texts that
 * are merely equal.
 */
#include "app/shared_text.h"

#include <gtest/gtest.h>

#include "tests/app/nrbf_test_streams.h"

namespace vz {
namespace {

TEST(SharedTextTest, ComparesByContentAndKnowsItsCopies) {
  // sameContent is built from a string of its own, so it equals text without sharing it. empty
  // holds a text of no characters and must differ from absent.
  const SharedText absent, empty(""), text("text"), sameContent(std::string("text")), copy = text;
  const struct {
    const char* what;
    // References, so the table itself makes no further copies.
    const SharedText &a, &b;
    bool equal, shared;
  } cases[] = {
      {"absent and absent", absent, absent, true, true},
      {"absent and empty", absent, empty, false, false},
      {"equal texts", text, sameContent, true, false},
      {"a copy", text, copy, true, true},
      {"different texts", text, empty, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    EXPECT_EQ(c.a.SharesTextWith(c.b), c.shared) << c.what;
  }
  EXPECT_EQ(text, "text");
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(SharedText(std::optional<std::string>("x")), "x");
  EXPECT_FALSE(SharedText(std::optional<std::string>()).has_value());
  EXPECT_EQ(absent.value_or("fallback"), "fallback");
}

}  // namespace
}  // namespace vz
