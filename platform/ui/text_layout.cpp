/*
 * Breaks coloured runs into lines in two stages. Break gathers characters into tokens, each a word
 * or a stretch of spaces made of single-colour pieces, and measures them when a paragraph ends.
 * The Breaker then fills one line at a time, holding a space back until it is known whether the
 * next word joins the same line. Finished lines pile up across paragraphs until they are taken.
 */
#include "platform/ui/text_layout.h"

#include <string>

namespace vz {
namespace {

constexpr float kSlack = 0.01f;  // measured widths are sums of floats

// Characters of one colour, with their measured width.
struct Piece {
  std::string text;
  Color color;
  float width = 0;
};

// A word or a stretch of spaces, possibly in several colours.
struct Token {
  std::vector<Piece> pieces;
  float width = 0;
  bool space = false;
};

// Reads the length of a UTF-8 character from its first byte, 0xC3 giving 2. A stray continuation
// byte counts as 1, so a cut still advances.
std::size_t CodePointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class Breaker {
 public:
  Breaker(float width, bool wrap, const TextLayout::Measure& measure)
      : limit_(width), wrapping_(wrap && width > 0), measure_(measure) {}

  void Paragraph(const std::vector<Token>& tokens) {
    const Token* pendingSpace = nullptr;
    for (const Token& token : tokens) {
      if (token.space) {
        pendingSpace = &token;
        continue;
      }
      float spaceWidth = pendingSpace && !dropSpaces_ ? pendingSpace->width : 0;
      // With a limit of 100, a line of 60, a space of 10 and a word of 40 make 110, so the word
      // moves down. A line holding just leading spaces is not ended here.
      if (wrapping_ && hasWord_ && line_.width + spaceWidth + token.width > limit_ + kSlack) {
        EndLine();
        dropSpaces_ = true;
        spaceWidth = 0;
      }
      if (pendingSpace && !dropSpaces_) Append(*pendingSpace);
      pendingSpace = nullptr;
      dropSpaces_ = false;
      // Compared with the room left, so leading spaces already on the line can also cause a cut.
      if (wrapping_ && token.width > limit_ + kSlack - line_.width)
        Cut(token);
      else
        Append(token);
      hasWord_ = true;
    }
    if (pendingSpace && !dropSpaces_) Append(*pendingSpace);
    // Runs even without tokens, so an empty paragraph yields an empty line.
    EndLine();
  }

  std::vector<TextLine> Take() { return std::move(lines_); }

 private:
  void Add(const std::string& text, Color color, float width) {
    if (text.empty()) return;
    if (!line_.runs.empty() && line_.runs.back().color == color)
      line_.runs.back().text += text;
    else
      line_.runs.push_back({text, color});
    line_.width += width;
  }
  void Append(const Token& token) {
    for (const Piece& p : token.pieces) Add(p.text, p.color, p.width);
  }
  // A word wider than a line: as many characters on each line as fit, at least one.
  void Cut(const Token& token) {
    for (const Piece& piece : token.pieces) {
      std::string chunk;
      for (std::size_t i = 0; i < piece.text.size();) {
        std::size_t n = CodePointLength(static_cast<unsigned char>(piece.text[i]));
        std::string next = chunk + piece.text.substr(i, n);
        // On an empty line the first character is taken even when too wide; otherwise the retry
        // after EndLine would repeat forever.
        if ((hasWord_ || !chunk.empty() || !line_.runs.empty()) &&
            line_.width + measure_(next) > limit_ + kSlack) {
          Add(chunk, piece.color, measure_(chunk));
          EndLine();
          chunk.clear();
          continue;  // the same character starts the next line
        }
        chunk = std::move(next);
        i += n;
      }
      Add(chunk, piece.color, measure_(chunk));
    }
  }
  void EndLine() {
    lines_.push_back(std::move(line_));
    line_ = {};
    hasWord_ = false;
  }

  float limit_;
  bool wrapping_;
  // Held by reference, so the callable must outlive the Breaker; Break's own parameter does.
  const TextLayout::Measure& measure_;
  std::vector<TextLine> lines_;
  TextLine line_;
  bool hasWord_ = false;
  bool dropSpaces_ = false;
};

}  // namespace

std::vector<TextLine> TextLayout::Break(const std::vector<TextRun>& runs, float width, bool wrap, const Measure& measure) {
  Breaker breaker(width, wrap, measure);
  std::vector<Token> tokens;
  // Working byte by byte splits no UTF-8 character, since bytes of a longer one never equal a
  // space or '\n'.
  auto addChar = [&](char c, Color color) {
    bool space = c == ' ';
    if (tokens.empty() || tokens.back().space != space) tokens.push_back({{}, 0, space});
    auto& pieces = tokens.back().pieces;
    if (pieces.empty() || !(pieces.back().color == color)) pieces.push_back({"", color, 0});
    pieces.back().text += c;
  };
  auto endParagraph = [&] {
    for (Token& t : tokens) {
      for (Piece& p : t.pieces) {
        p.width = measure(p.text);
        t.width += p.width;
      }
    }
    breaker.Paragraph(tokens);
    tokens.clear();
  };
  bool any = false;
  for (const TextRun& run : runs)
    for (char c : run.text) {
      any = true;
      if (c == '\n')
        endParagraph();
      else
        addChar(c, run.color);
    }
  // Text without characters gives no lines, while "a\n" gives two, the second empty.
  if (any) endParagraph();
  return breaker.Take();
}

}  // namespace vz
