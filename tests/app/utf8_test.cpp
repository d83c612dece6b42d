/*
 * Checks Utf8 on single sequences and on whole texts, with tables of well-formed and malformed
 * bytes written as escapes.
 */
#include "app/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vz {
namespace {

TEST(Utf8, SequencesAreMeasuredAndMalformedOnesRefused) {
  struct Case {
    const char* name;
    std::string text;
    // Bytes in the first sequence only: "\xC3\xA9x" has three bytes but gives 2. Zero stands for a
    // malformed start as well as for an empty text.
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a", 1},
      {"two bytes", "\xC3\xA9x", 2},
      {"three bytes", "\xE2\x82\xAC", 3},
      {"four bytes", "\xF0\x9F\x98\x80", 4},
      {"stray continuation", "\x80", 0},
      {"overlong two", "\xC0\x80", 0},
      {"overlong three", "\xE0\x80\x80", 0},
      {"surrogate", "\xED\xA0\x80", 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"cut short", "\xE2\x82", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::SequenceLength(c.text), c.length) << c.name;
}

TEST(Utf8, WholeTextsAreCheckedAndRepairedByteByByte) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
    std::string repaired;
  };
  // Each bad byte becomes one U+FFFD, the bytes EF BF BD. The cut sequence E2 82 therefore turns
  // into two of them, not one.
  const Case cases[] = {
      {"ASCII longer than eight bytes", "Learn To Respect The Bass", true, "Learn To Respect The Bass"},
      {"accents", "Pok\xC3\xA9mon", true, "Pok\xC3\xA9mon"},
      {"a bad byte after eight good ones", "abcdefgh\xFFij", false, "abcdefgh\xEF\xBF\xBDij"},
      {"a cut sequence at the end", "abc\xE2\x82", false, "abc\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"empty", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
    EXPECT_EQ(Utf8::Repaired(c.text), c.repaired);
    // Repaired text must pass the check itself, whatever went in.
    EXPECT_TRUE(Utf8::IsValid(Utf8::Repaired(c.text)));
  }
}

}  // namespace
}  // namespace vz
