/*
 * Turns label markup into coloured runs or plain text. A single scanner walks the text with a
 * stack of open colours and hands each finished stretch to a callback; Parse collects the
 * stretches as runs and Strip joins their text, so both agree on what counts as a tag. Characters
 * gather in a pending string that is flushed before the stack changes, which gives each stretch
 * the colour it was written under.
 */
#include "platform/ui/rich_text.h"

#include <optional>

namespace vz {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHex(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha stays 255 when six digits are given: FF8000 becomes 255, 128, 0, 255.
  int channel[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channel[i / 2] = hi * 16 + lo;
  }
  return Color::Bytes(channel[0], channel[1], channel[2], channel[3]);
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// An opening tag at the start of `rest`: its colour and its length.
std::optional<std::pair<Color, std::size_t>> OpeningTag(std::string_view rest) {
  if (!rest.starts_with(kOpen)) return std::nullopt;
  auto end = rest.find('>');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.empty() || value.front() != '#') return std::nullopt;
  auto color = ParseHex(value.substr(1));
  if (!color) return std::nullopt;
  // The length runs through the '>': for <color=#FF0000> the '>' is at index 14, so 15 characters
  // are skipped.
  return std::make_pair(*color, end + 1);
}

template <class Emit>
void Scan(std::string_view text, Color base, Emit emit) {
  std::vector<Color> open;
  std::string pending;
  auto current = [&] { return open.empty() ? base : open.back(); };
  auto flush = [&] {
    if (!pending.empty()) emit(std::move(pending), current());
    pending.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    std::string_view rest = text.substr(i);
    if (rest.front() == '<') {
      if (auto tag = OpeningTag(rest)) {
        flush();
        Color c = tag->first;
        // Scales by the label's alpha alone; a nested tag does not inherit the alpha of the tag
        // around it.
        c.a *= base.a;
        open.push_back(c);
        i += tag->second;
        continue;
      }
      if (rest.starts_with(kClose) && !open.empty()) {
        flush();
        open.pop_back();
        i += kClose.size();
        continue;
      }
    }
    // A '<' that begins no valid tag also lands here, and the scan resumes at the character after
    // it.
    pending += text[i++];
  }
  flush();
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  Scan(text, base, [&](std::string piece, Color color) { runs.push_back({std::move(piece), color}); });
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string plain;
  Scan(text, Color::White(), [&](const std::string& piece, Color) { plain += piece; });
  return plain;
}

}  // namespace vz
