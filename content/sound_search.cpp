/*
 * Finds sounds by typed words, ignoring Latin case, accents and most punctuation. The constructor
 * folds each row's label and key into one haystack; Find folds the query the same way, splits it
 * at spaces and keeps the rows that hold every word. Results are positions in the list given to
 * the constructor, so they fit only a list in that same order.
 */
#include "content/sound_search.h"

namespace vz {
namespace {

// Latin letters with marks, by ranges of code points, to the plain letters a user types.
struct FoldRange {
  char32_t first;
  char32_t last;
  const char* plain;
};
constexpr FoldRange kLatinFolds[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},   {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD7, 0xD7, " "},   {0xD8, 0xD8, "o"},
    {0xD9, 0xDC, "u"},   {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},
    {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},
    {0xF1, 0xF1, "n"},   {0xF2, 0xF6, "o"},   {0xF7, 0xF7, " "},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},
    {0xFD, 0xFD, "y"},   {0xFE, 0xFE, "th"},  {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},
    {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"}, {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"},
    {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},
    {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"}, {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"},
    {0x168, 0x173, "u"}, {0x174, 0x175, "w"}, {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
    // Marks typed as separate code points after their letter.
    {0x300, 0x36F, ""},
    // Typographic apostrophes go the way of the plain one; the rest of the punctuation blocks is
    // a separator.
    {0x2018, 0x2019, ""}, {0xA0, 0xBF, " "},  {0x2000, 0x2017, " "}, {0x201A, 0x206F, " "}, {0x3000, 0x3000, " "},
    {0xFEFF, 0xFEFF, ""},
};

const char* LatinFold(char32_t c) {
  for (const auto& range : kLatinFolds)
    if (c >= range.first && c <= range.last) return range.plain;
  // Null says the table does not cover the character, unlike an empty string, which says to drop
  // it.
  return nullptr;
}

// Decodes one well-formed UTF-8 sequence at text[i]; its length, or 0 when the bytes are not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // The mask keeps the first byte's payload bits, 0x7F >> 2 = 0x1F for two bytes. So C3 A9 starts
  // as 3 and ends as (3 << 6) | 0x29 = 0xE9, which LatinFold turns into "e".
  c = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest code point that needs this length; a lower value is an overlong form. E0 80 80
  // decodes to 0, below 0x800, and is refused, as are the surrogates.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// Appends, turning separators into at most one space and leaving none at the start.
void Append(std::string& out, std::string_view piece) {
  for (char c : piece) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
}

}  // namespace

std::string SoundSearch::Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Plain ASCII is folded without the table. Apostrophes and backticks vanish, so "Don't" gives
    // "dont"; other signs separate words, so the key "learn_to" gives "learn to".
    const char byte = text[i];
    if (static_cast<unsigned char>(byte) < 0x80) {
      if (byte >= 'A' && byte <= 'Z')
        out += static_cast<char>(byte - 'A' + 'a');
      else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
        out += byte;
      else if (byte != '\'' && byte != '`')
        Append(out, " ");
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      // A byte that does not decode is kept as it is, so the loop still advances and the same
      // bytes in a query and a label still match.
      out += byte;
      ++i;
      continue;
    }
    // Characters outside the table are copied unchanged, so letters of other scripts keep their
    // case and must be typed in it.
    if (const char* plain = LatinFold(c))
      Append(out, plain);
    else
      out.append(text.substr(i, length));
    i += length;
  }
  // Append lets one separator through at the end, since more text might have followed.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

SoundSearch::SoundSearch(const std::vector<CatalogRow>& rows) {
  haystacks_.reserve(rows.size());
  // Fold turns a newline into a space, so the '\n' here is in no query word and keeps a word from
  // matching across the label's end and the key's start.
  for (const auto& row : rows) haystacks_.push_back(Fold(row.label) + '\n' + Fold(row.key));
}

std::vector<std::size_t> SoundSearch::Find(std::string_view query) const {
  std::vector<std::size_t> matches;
  Find(query, matches);
  return matches;
}

void SoundSearch::Find(std::string_view query, std::vector<std::size_t>& matches) const {
  // Emptied here, so a caller can pass the same vector for each search and reuse its memory.
  matches.clear();
  const std::string folded = Fold(query);
  std::vector<std::string_view> words;
  for (std::size_t start = 0; start < folded.size();) {
    std::size_t end = folded.find(' ', start);
    if (end == std::string::npos) end = folded.size();
    // Folded text has single spaces and none at either end, so no word is empty. The views point
    // into `folded`, which must stay unchanged while they are in use.
    words.push_back(std::string_view(folded).substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i < haystacks_.size(); ++i) {
    const std::string_view haystack = haystacks_[i];
    bool all = true;
    // Words match as substrings in any order, so "pic" finds "epic". A query that folds to nothing
    // has no words, leaves `all` true and matches every row.
    for (std::size_t w = 0; w < words.size() && all; ++w) all = haystack.find(words[w]) != std::string_view::npos;
    if (all) matches.push_back(i);
  }
}

}  // namespace vz
