#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vz {

// Well-formed UTF-8, as the save file's texts must be: no stray continuation bytes, overlong
// forms, surrogates, code points above U+10FFFF or sequences cut short.
class Utf8 {
 public:
  // Length of the well-formed sequence at the start of text, or 0 when there is none.
  static std::size_t SequenceLength(std::string_view text);
  // Whether the whole text is well-formed; ASCII, the usual content, is checked eight bytes at a time.
  static bool IsValid(std::string_view text);
  // The text with U+FFFD in place of each byte that starts no well-formed sequence, as a .NET
  // string would come out of it.
  static std::string Repaired(std::string_view text);
};

}  // namespace vz
