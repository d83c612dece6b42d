/*
 * Parses the folder table into one Layer per row, then walks a source tree and judges each include
 * by the row that owns the including file. Parse fills the graph and collects the table's own
 * errors, among them any circle. Check finds the files and hands each to CheckFile, which asks
 * AllowedFor what the file may use and PackageOf or FolderOfInclude where an include leads. Call
 * Check only on a graph that parsed without errors, because the test rules look up a row for every
 * folder they reach.
 */
#pragma once

// Reads layers.txt and holds every #include of a source tree against it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vz::test {

class IncludeGraph {
 public:
  // One row of the table. Both sets drop repeated names, and the line is kept so that problems
  // found after the reading loop can still point at their row.
  struct Layer {
    std::string folder;
    std::set<std::string> uses;
    std::set<std::string> outside;
    int line = 0;
  };

  // The outside libraries the table may name, by the header paths that belong to them. Harness
  // libraries (googletest, benchmark) belong to tests and benches only.
  static std::optional<std::string> PackageOf(const std::string& header) {
    // A table laid out by hand.
    // clang-format off
    static const std::pair<const char*, const char*> prefixes[] = {
        {"SDL.h", "sdl2"},         {"SDL_", "sdl2"},          {"sndfile.h", "sndfile"}, {"sqlite3.h", "sqlite3"},
        {"samplerate.h", "samplerate"}, {"curl/", "curl"},    {"toml++/", "tomlplusplus"}, {"nlohmann/", "nlohmann-json"},
        {"httplib.h", "httplib"},  {"libpq-fe.h", "libpq"},   {"libav", "ffmpeg"},      {"libsw", "ffmpeg"},
        {"libnotify/", "libnotify"}, {"glm/", "glm"},         {"gtest/", "googletest"}, {"gmock/", "googletest"},
        {"openssl/", "openssl"},   {"alsa/", "alsa"},         {"wayland-", "wayland-client"}, {"benchmark/", "benchmark"},
        {"pulse/", "libpulse"},
        {"fontconfig/", "fontconfig"},
    };
    // clang-format on
    for (const auto& [prefix, package] : prefixes)
      if (header.rfind(prefix, 0) == 0) return package;
    // Standard headers such as <vector> end here, as does anything else without a prefix above.
    // CheckFile lets an include without a package pass, so a new library is unchecked until it has
    // a prefix.
    return std::nullopt;
  }
  // The names a row may put in its third cell. They must be spelled as PackageOf returns them, or
  // the permission never matches an include; "threads" has no prefix there, so naming it changes
  // no check.
  static bool KnownOutside(const std::string& name) {
    static const std::set<std::string> known = {
        "threads",      "sdl2",          "sndfile",        "samplerate", "sqlite3",  "curl",
        "tomlplusplus", "nlohmann-json", "httplib",        "libpq",      "ffmpeg",   "libnotify",
        "glm",          "alsa",          "wayland-client", "openssl",    "libpulse", "fontconfig"};
    return known.contains(name);
  }

  // Reads the table; every problem of the table itself goes to `errors` as "layers.txt:LINE: ...".
  static IncludeGraph Parse(const std::string& text, std::vector<std::string>& errors) {
    IncludeGraph graph;
    std::istringstream in(text);
    std::string row;
    // The number counts skipped lines too, so errors give the real line of the file.
    for (int number = 1; std::getline(in, row); ++number) {
      auto first = row.find_first_not_of(" \t");
      if (first == std::string::npos || row[first] == '#') continue;
      // Splitting by hand keeps empty cells, the last one included: "low | |" gives three cells,
      // and a row without outside libraries still has the right shape.
      std::vector<std::string> cells(1);
      for (char c : row)
        if (c == '|')
          cells.emplace_back();
        else
          cells.back() += c;
      if (cells.size() != 3) {
        errors.push_back(Where(number) + "a row is: folder | may include | outside libraries");
        continue;
      }
      Layer layer;
      layer.line = number;
      auto words = Words(cells[0]);
      // An empty first cell and one with two words both fail here, and the row is left out of the
      // graph.
      if (words.size() != 1) {
        errors.push_back(Where(number) + "one folder a row");
        continue;
      }
      layer.folder = words[0];
      for (auto& w : Words(cells[1])) layer.uses.insert(w);
      for (auto& w : Words(cells[2])) layer.outside.insert(w);
      // On a repeated folder emplace keeps the first row; the later one is reported and its
      // permissions are dropped.
      if (!graph.layers_.emplace(layer.folder, layer).second)
        errors.push_back(Where(number) + layer.folder + " has a row already");
    }
    // Names are checked only after all rows are in, so a row may use a folder listed further down.
    // These errors come in order of folder name, not of line.
    for (const auto& [folder, layer] : graph.layers_) {
      for (const auto& use : layer.uses)
        if (!graph.layers_.contains(use)) errors.push_back(Where(layer.line) + folder + " may include " + use + ", which has no row");
      for (const auto& name : layer.outside)
        if (!KnownOutside(name)) errors.push_back(Where(layer.line) + folder + " names an unknown outside library " + name);
    }
    if (auto cycle = graph.Cycle()) errors.push_back("layers.txt: the arrows run in a circle: " + *cycle);
    return graph;
  }

  const std::map<std::string, Layer>& layers() const { return layers_; }

  // The folder of the table that holds a path of the tree: the longest that is a prefix of it.
  const Layer* FolderOf(const std::string& path) const {
    // The added slash stops "low" from claiming "lowland/a.h". For "low/deep/c.h" both "low" and
    // "low/deep" match, and the longer name wins.
    const Layer* best = nullptr;
    for (const auto& [folder, layer] : layers_)
      if (path.rfind(folder + "/", 0) == 0 && (!best || folder.size() > best->folder.size())) best = &layer;
    return best;
  }

  // Every .h and .cpp file of the tree (but for builds, assets, pictures and the asset tools),
  // each include against the table; a wrong one as "PATH:LINE: ...".
  std::vector<std::string> Check(const std::filesystem::path& root) const {
    std::vector<std::string> errors;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
      const std::string name = top.path().filename().string();
      // The names are skipped at the top level only; a folder called "tools" deeper in the tree is
      // still walked. Files lying directly in the root are not checked.
      if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") || name == "assets" ||
          name == "docs" || name == "tools")
        continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
        auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // The generic form has forward slashes on every platform, which the prefix tests on paths
        // depend on.
        CheckFile(root, std::filesystem::relative(entry.path(), root).generic_string(), errors);
      }
    }
    std::sort(errors.begin(), errors.end());
    return errors;
  }

 private:
  static std::string Where(int line) { return "layers.txt:" + std::to_string(line) + ": "; }
  static std::vector<std::string> Words(const std::string& cell) {
    std::vector<std::string> words;
    std::istringstream in(cell);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  // Depth-first search that returns the first circle it meets, written out as "a -> b -> a", or
  // nothing.
  std::optional<std::string> Cycle() const {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::optional<std::string> found;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
      if (found || state[folder] == 2) return;
      if (state[folder] == 1) {
        // The path may lead into the circle from outside, so the text starts where the folder
        // first appears: a, b, c and then b again gives "b -> c -> b".
        auto start = std::find(path.begin(), path.end(), folder);
        std::string text;
        for (auto it = start; it != path.end(); ++it) text += *it + " -> ";
        found = text + folder;
        return;
      }
      state[folder] = 1;
      path.push_back(folder);
      // A used folder without a row has no arrows of its own; Parse has reported it already.
      if (auto it = layers_.find(folder); it != layers_.end())
        for (const auto& use : it->second.uses) visit(use);
      // The path must hold just the folders still being visited, so each visit takes off what it
      // pushed.
      path.pop_back();
      state[folder] = 2;
    };
    for (const auto& [folder, layer] : layers_) visit(folder);
    return found;
  }

  // The folder and every folder it reaches through the table.
  std::set<std::string> Reach(const std::string& folder) const {
    std::set<std::string> reached;
    std::vector<std::string> next = {folder};
    while (!next.empty()) {
      std::string f = next.back();
      next.pop_back();
      // A folder reached by two ways is expanded once, which also ends the loop if the table has a
      // circle.
      if (!reached.insert(f).second) continue;
      if (auto it = layers_.find(f); it != layers_.end()) next.insert(next.end(), it->second.uses.begin(), it->second.uses.end());
    }
    return reached;
  }

  // What a file may include: folders of the tree, test folders, outside libraries; "*" for any.
  struct Allowed {
    std::set<std::string> folders;
    std::set<std::string> outside;
    bool anything = false;
  };

  // Puts into `owner` the name that error messages use, and returns nothing when the file has no
  // row. The special folders are tried before the table, because their rules are not written
  // there.
  std::optional<Allowed> AllowedFor(const std::string& path, std::string& owner) const {
    Allowed allowed;
    if (path.rfind("bench/", 0) == 0 || path.rfind("fuzz/", 0) == 0) {
      owner = path.substr(0, path.find('/'));
      allowed.anything = true;
      return allowed;
    }
    if (path.rfind("tests/", 0) == 0) {
      std::string rest = path.substr(6);
      // The harness: GoogleTest, and the servers web tests talk to on 127.0.0.1, the makers'
      // backend among them.
      allowed.outside.insert({"googletest", "httplib", "openssl"});
      allowed.folders.insert("tests/support");
      allowed.folders.insert("backend");
      if (rest.rfind("support/", 0) == 0) {
        owner = "tests/support";
        allowed.folders.insert("platform/engine");
        return allowed;
      }
      if (rest.rfind("layers/", 0) == 0) {
        owner = "tests/layers";
        allowed.folders.insert("tests/layers");
        return allowed;
      }
      // With "tests/" cut off, a test's path mirrors the code it tests: tests/high/b_test.cpp is
      // looked up as high/b_test.cpp and belongs to "high".
      const Layer* layer = FolderOf(rest);
      if (!layer) return std::nullopt;
      // A test sets up the world below its folder: whatever the folder reaches, and their tests.
      owner = "tests/" + layer->folder;
      for (const auto& reached : Reach(layer->folder)) {
        allowed.folders.insert(reached);
        allowed.folders.insert("tests/" + reached);
        // at() throws for a folder without a row, hence the need for a table free of errors.
        const auto& outside = layers_.at(reached).outside;
        allowed.outside.insert(outside.begin(), outside.end());
      }
      return allowed;
    }
    const Layer* layer = FolderOf(path);
    if (!layer) return std::nullopt;
    owner = layer->folder;
    // Code gets only what its own row names, unlike tests, which get everything reachable. If high
    // uses low and low uses base, high still may not include base.
    allowed.folders = layer->uses;
    allowed.folders.insert(layer->folder);
    allowed.outside = layer->outside;
    return allowed;
  }

  // The folder an included path lies in, as the table or the tests name it.
  std::optional<std::string> FolderOfInclude(const std::string& included) const {
    for (const char* harness : {"bench", "fuzz"})
      if (included.rfind(std::string(harness) + "/", 0) == 0) return harness;
    if (included.rfind("tests/", 0) == 0) {
      std::string rest = included.substr(6);
      // The harness folders have no row, so they are matched by hand; "support/" loses its slash
      // and becomes "tests/support", the spelling AllowedFor puts into its set.
      for (const char* own : {"support/", "layers/"})
        if (rest.rfind(own, 0) == 0) return "tests/" + std::string(own).substr(0, std::string(own).size() - 1);
      if (const Layer* layer = FolderOf(rest)) return "tests/" + layer->folder;
      return std::nullopt;
    }
    if (const Layer* layer = FolderOf(included)) return layer->folder;
    return std::nullopt;
  }

  void CheckFile(const std::filesystem::path& root, const std::string& path, std::vector<std::string>& errors) const {
    std::string owner;
    auto allowed = AllowedFor(path, owner);
    // A file without a row gets one error without a line number, and its includes are not read.
    if (!allowed) {
      errors.push_back(path + ": lies in no folder of layers.txt; give its folder a row");
      return;
    }
    // Static, so the costly regex is built once. The first group is the opening mark, the second
    // the path; an include behind // does not match, since only blanks may precede the #.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(root / path);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      std::smatch m;
      if (!std::regex_search(text, m, kInclude)) continue;
      const std::string included = m[2];
      const std::string where = path + ":" + std::to_string(number) + ": includes " + m[1].str() + included +
                                (m[1] == "<" ? ">" : "\"");
      if (m[1] == "<") {
        auto package = PackageOf(included);
        if (package && !allowed->anything && !allowed->outside.contains(*package))
          errors.push_back(where + " (" + *package + "), which " + owner + " may not use");
        continue;
      }
      // Quoted paths count from the root of the tree. A bare "b.h" therefore lies in no folder and
      // is reported, even for benches and fuzzers that may include anything.
      auto target = FolderOfInclude(included);
      if (!target) {
        errors.push_back(where + ", which lies in no folder of layers.txt");
        continue;
      }
      if (!allowed->anything && !allowed->folders.contains(*target))
        errors.push_back(where + " (" + *target + "), but " + owner + " may not include " + *target);
    }
  }

  std::map<std::string, Layer> layers_;
};

}  // namespace vz::test
