#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/regular_file.h"

namespace vz::backend {

// Reads a JSON file of the content folder; a missing, malformed or irregular file (a FIFO, a
// folder) is an error that names it.
inline nlohmann::json ReadContentJson(const std::filesystem::path& file) {
  auto text = ReadRegularFile(file, kMaxContentFileBytes);
  if (!text) throw std::runtime_error(file.string() + ": cannot be read (a regular file is needed)");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// A content file that lists definitions by id (achievements.json, leaderboards.json), in the
// file's order. Definition::FromJson makes one from its JSON object and throws on a fault.
template <class Definition>
class ContentTable {
 public:
  // Throws std::runtime_error naming the file and the fault; ids must be unique.
  static ContentTable Load(const std::filesystem::path& file) {
    nlohmann::json json = ReadContentJson(file);
    auto fail = [&](const std::string& why) { throw std::runtime_error(file.string() + ": " + why); };
    if (!json.is_array()) fail("expected an array of definitions");
    ContentTable table;
    std::set<std::string> ids;
    for (const auto& item : json) {
      try {
        Definition d = Definition::FromJson(item);
        if (!ids.insert(d.id).second) fail(d.id + " is listed twice");
        table.definitions_.push_back(std::move(d));
      } catch (const nlohmann::json::exception& e) {
        fail(e.what());
      } catch (const std::invalid_argument& e) {
        fail(e.what());
      }
    }
    return table;
  }

  const Definition* Find(const std::string& id) const {
    for (const auto& d : definitions_)
      if (d.id == id) return &d;
    return nullptr;
  }
  const std::vector<Definition>& all() const { return definitions_; }

 private:
  std::vector<Definition> definitions_;
};

}  // namespace vz::backend
