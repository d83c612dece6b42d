/*
 * Runs IncludeGraph over the project's own table and sources, and then over a small tree written
 * to a temporary folder, where each expected message is known word for word. The first two tests
 * are the actual guard on the project: they fail when the table or an include breaks the layering.
 * The last one proves that the checker reports faults and stays silent on permitted includes.
 */
#include "tests/layers/include_graph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vz {
namespace {

using test::IncludeGraph;

const std::filesystem::path kRoot = VZ_SOURCE_DIR;

// A file that cannot be opened reads as empty text, which Parse accepts without an error; the list
// of expected folders is what catches a missing table.
std::string ReadTable(const std::filesystem::path& root) {
  std::ifstream in(root / "layers.txt");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeGraph, TheHouseTableIsAGraphOfKnownFoldersWithoutCircles) {
  std::vector<std::string> errors;
  IncludeGraph graph = IncludeGraph::Parse(ReadTable(kRoot), errors);
  EXPECT_TRUE(errors.empty()) << Joined(errors);
  // The design's folders, those with code and those still to come, all have their place.
  for (const char* folder : {"platform/engine", "platform/render", "platform/video", "platform/net", "content", "app",
                             "audio", "menus", "menus/toasts", "favorites", "sharing", "online", "unlockables",
                             "games/evade", "games/puzzle", "games/quiz", "ads", "backend", "scenes", "frontend"})
    EXPECT_TRUE(graph.layers().contains(folder)) << folder;
  // Only the platform wraps the outside libraries of devices, files and the network.
  for (const auto& [folder, layer] : graph.layers())
    for (const char* name : {"sdl2", "sndfile", "sqlite3", "curl", "ffmpeg"})
      if (layer.outside.contains(name)) {
        EXPECT_TRUE(folder.rfind("platform/", 0) == 0 || folder == "frontend" || folder == "backend") << folder << " " << name;
      }
}

TEST(IncludeGraph, EveryIncludeOfTheHouseFollowsTheTable) {
  std::vector<std::string> errors;
  IncludeGraph graph = IncludeGraph::Parse(ReadTable(kRoot), errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  // Compared as one text, so a failure prints every wrong include on a line of its own.
  EXPECT_EQ(Joined(graph.Check(kRoot)), "");
}

// A small tree of its own shows each kind of fault named by its file and line.
TEST(IncludeGraph, AWrongArrowIsNamedByItsFileAndLine) {
  test::TempDir dir;
  auto write = [&](const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir.path / path).parent_path());
    std::ofstream(dir.path / path) << text;
  };
  // A folder inside another is a layer of its own: low/deep may use low, but low has no right to
  // low/deep.
  write("layers.txt",
        "# folder | may include | outside\n"
        "low      |             |\n"
        "low/deep | low         | sdl2\n"
        "high     | low         |\n");
  write("low/a.h", "#pragma once\n\n#include \"high/b.h\"\n#include \"low/deep/c.h\"\n");
  // All three are permitted: the row grants sdl2 and low, and <vector> belongs to no package.
  write("low/deep/c.h", "#include <SDL.h>\n#include \"low/a.h\"\n#include <vector>\n");
  write("high/b.h", "#include <SDL.h>\n#include \"low/a.h\"\n#include \"nowhere/x.h\"\n");
  write("stray/d.cpp", "int d;\n");
  // No fault here, as high reaches low and a test may also include the tests of what its folder
  // reaches.
  write("tests/high/b_test.cpp", "#include <gtest/gtest.h>\n#include \"low/a.h\"\n#include \"tests/low/f.h\"\n");
  // Only the first include is wrong: low does not reach high, while tests/support is open to every
  // test.
  write("tests/low/e_test.cpp", "#include \"high/b.h\"\n#include \"tests/support/temp_dir.h\"\n");
  // A bench may include any layer or library, so neither line shows up in the result.
  write("bench/any_bench.cpp", "#include \"high/b.h\"\n#include <SDL.h>\n");

  std::vector<std::string> errors;
  IncludeGraph graph = IncludeGraph::Parse(ReadTable(dir.path), errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  EXPECT_EQ(graph.Check(dir.path), (std::vector<std::string>{
                                       "high/b.h:1: includes <SDL.h> (sdl2), which high may not use",
                                       "high/b.h:3: includes \"nowhere/x.h\", which lies in no folder of layers.txt",
                                       "low/a.h:3: includes \"high/b.h\" (high), but low may not include high",
                                       "low/a.h:4: includes \"low/deep/c.h\" (low/deep), but low may not include "
                                       "low/deep",
                                       "stray/d.cpp: lies in no folder of layers.txt; give its folder a row",
                                       "tests/low/e_test.cpp:1: includes \"high/b.h\" (high), but tests/low may not "
                                       "include high",
                                   }));
  write("layers.txt", "low | high |\nhigh | low | sdl3\nlow | |\nodd\nmid | nowhere |\n");
  // Parse appends to the vector and does not empty it.
  errors.clear();
  IncludeGraph::Parse(ReadTable(dir.path), errors);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "layers.txt:3: low has a row already",
                        "layers.txt:4: a row is: folder | may include | outside libraries",
                        "layers.txt:2: high names an unknown outside library sdl3",
                        "layers.txt:5: mid may include nowhere, which has no row",
                        "layers.txt: the arrows run in a circle: high -> low -> high",
                    }));
}

}  // namespace
}  // namespace vz
