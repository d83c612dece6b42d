/*
 * Checks EscapeURL against a table of texts and their form-encoded results, from plain letters to
 * raw bytes.
 */
#include "platform/net/url_escape.h"

#include <gtest/gtest.h>

namespace vz {
namespace {

TEST(EscapeURL, FormEncodesEveryByteThatIsNotSafeInAQuery) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // The last row gives its length of 3 because a std::string made from the literal alone would end
  // at the NUL and never try that byte.
  const Case cases[] = {
      {"nothing", "", ""},
      {"safe characters stay", "AZaz09*-._", "AZaz09*-._"},
      {"a space becomes a plus", "VoskoZarn Soundboard", "VoskoZarn+Soundboard"},
      {"a plus of the text is escaped", "a+b", "a%2Bb"},
      {"query syntax is escaped", "a=1&b=2?#/", "a%3D1%26b%3D2%3F%23%2F"},
      {"percent and tilde", "100%~", "100%25%7E"},
      {"UTF-8 bytes one by one, upper-case hex", "\xC3\xA8", "%C3%A8"},
      {"control characters and NUL", std::string("\n\t\0", 3), "%0A%09%00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EscapeURL(c.text), c.expected);
  }
}

}  // namespace
}  // namespace vz
