#include "platform/storage/settings.h"

#include <toml++/toml.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

toml::table& Table() {
  static toml::table table;
  return table;
}

// The TOML parser recurses once per key part and per level of nesting, so a crafted file could
// exhaust the stack. This scan bounds both before parsing, counting outside strings and comments.
// Where it takes a quote for the start of a string and the parser does not, the parser stops
// there with an error, so what the scan skips is never parsed. Returns what is wrong, or nothing.
std::string ShapeProblem(std::string_view text) {
  int depth = 0, dotsInKey = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"':
      case '\'': {
        const std::string_view quote = text.substr(i, 3) == std::string(3, c) ? text.substr(i, 3) : text.substr(i, 1);
        for (i += quote.size(); i < text.size() && text.substr(i, quote.size()) != quote; ++i) {
          if (c == '"' && text[i] == '\\') ++i;
          else if (quote.size() == 1 && text[i] == '\n') break;  // a one-line string ends at the line
        }
        if (i < text.size() && text[i] == '\n') --i;
        else i += quote.size() - 1;
        continue;  // a quoted part of a dotted key does not end it
      }
      case '#':
        while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        break;
      case '.':
        if (++dotsInKey >= Settings::kMaxKeyParts)
          return "a key of more than " + std::to_string(Settings::kMaxKeyParts) + " parts";
        continue;
      case '[':
      case '{':
        if (++depth > Settings::kMaxNesting) return "nesting deeper than " + std::to_string(Settings::kMaxNesting);
        break;
      case ']':
      case '}':
        depth = depth > 0 ? depth - 1 : 0;
        break;
      default:
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '\t')
          continue;  // still within a key
    }
    dotsInKey = 0;
  }
  return {};
}

void Refuse(std::string_view sourceName, std::string_view what) {
  Table() = toml::table{};
  Log::Error("Settings in " + std::string(sourceName) + " " + std::string(what) + "; the defaults are used");
}

}  // namespace

void Settings::LoadText(std::string_view text, std::string_view sourceName) {
  Table() = toml::table{};
  if (text.size() > kMaxBytes) return Refuse(sourceName, "are not read (more than " + std::to_string(kMaxBytes) + " bytes)");
  if (auto problem = ShapeProblem(text); !problem.empty()) return Refuse(sourceName, "are not read (" + problem + ")");
  try {
    Table() = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    Refuse(sourceName, "are not valid TOML (" + std::string(e.description()) + ")");
  }
}

void Settings::Load(const std::filesystem::path& file) {
  ReadProblem problem;
  auto bytes = ReadWholeFile(file, kMaxBytes, Links::Follow, &problem);
  if (!bytes) {
    Table() = toml::table{};
    if (problem != ReadProblem::Missing) Refuse(file.string(), "are not read (" + std::string(Describe(problem)) + ")");
    return;
  }
  LoadText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file.string());
}

std::string Settings::GetString(std::string_view key, const std::string& defaultValue) {
  auto node = Table().at_path(key);
  if (auto* value = node.as_string()) return value->get();
  return defaultValue;
}

double Settings::GetNumber(std::string_view key, double defaultValue) {
  auto node = Table().at_path(key);
  if (auto* value = node.as_integer()) return static_cast<double>(value->get());
  if (auto* value = node.as_floating_point(); value && std::isfinite(value->get())) return value->get();
  return defaultValue;
}

}  // namespace vz
