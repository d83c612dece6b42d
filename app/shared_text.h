#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

// A text that may be absent, as the record's text fields hold them. The text itself is immutable
// and shared by copies: a copy costs the same for any length, and whether a field still holds
// the text it held before is known without reading it, which the record's per-frame check of
// its own changes relies on. A new text is assigned whole; there is no editing in place.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::nullopt_t) {}
  SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText(const std::optional<std::string>& text) {
    if (text) *this = SharedText(*text);
  }

  bool has_value() const { return text_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const std::string& operator*() const { return *text_; }
  const std::string* operator->() const { return text_.get(); }
  std::string value_or(std::string_view fallback) const { return text_ ? *text_ : std::string(fallback); }
  void reset() { text_.reset(); }

  // The same text object, not only an equal text: copies of one another.
  bool SharesTextWith(const SharedText& other) const { return text_ == other.text_; }

  // Equal texts, or both absent. Copies of one another compare without reading the text.
  friend bool operator==(const SharedText& a, const SharedText& b) {
    if (a.text_ == b.text_) return true;
    return a.text_ && b.text_ && *a.text_ == *b.text_;
  }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace vz
