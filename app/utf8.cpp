/*
 * Checks and repairs UTF-8 around one decoder: SequenceLength judges the sequence at the front of
 * a view, and IsValid and Repaired walk a text by the lengths it returns, taking 0 as malformed.
 */
#include "app/utf8.h"

#include <cstdint>
#include <cstring>

namespace vz {

std::size_t Utf8::SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return 1;
  std::size_t length;
  std::uint32_t code;
  if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, code = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, code = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, code = b0 & 0x07;
  else return 0;  // continuation byte, overlong lead (C0, C1) or beyond U+10FFFF
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = code << 6 | (b & 0x3F);
  }
  // Smallest code point for each length, indexed by length: E0 80 80 decodes to 0, below 0x800, so
  // it is refused as overlong.
  constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool Utf8::IsValid(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::uint64_t eight;
    // A set top bit in any of the eight bytes sends the loop to the byte-wise path.
    if (text.size() - i >= 8 && (std::memcpy(&eight, text.data() + i, 8), (eight & 0x8080808080808080u) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = SequenceLength(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf8::Repaired(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = SequenceLength(text.substr(i));
    if (n == 0) {
      result += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a character after a broken lead survives: C3 41 becomes
      // U+FFFD and "A".
      ++i;
    } else {
      result.append(text.substr(i, n));
      i += n;
    }
  }
  return result;
}

}  // namespace vz
