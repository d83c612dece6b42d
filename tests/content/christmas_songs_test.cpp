#include "content/christmas_songs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/temp_dir.h"

namespace vz {
namespace {

// A line that is not one key, or a key again, costs that line only; the keys keep file order.
TEST(ChristmasSongs, BadOrRepeatedLinesAreSkippedWithTheirLineAndTheRestKept) {
  test::TempDir dir;
  std::ofstream(dir.path / "xmas_songs.txt") << "jingle_bells\r\nsilent\tnight\n\nsanta_bass\njingle_bells\nlast_christmas";
  Log::SetEchoToStderr(false);
  Log::Clear();
  ChristmasSongs songs;
  ASSERT_TRUE(songs.Load(dir.path / "xmas_songs.txt"));
  EXPECT_EQ(songs.keys(), (std::vector<std::string>{"jingle_bells", "santa_bass", "last_christmas"}));
  EXPECT_TRUE(songs.Contains("santa_bass"));
  EXPECT_FALSE(songs.Contains("silent"));
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_TRUE(Log::Contains("line 2"));
  EXPECT_TRUE(Log::Contains("line 5"));

  Log::Clear();
  EXPECT_FALSE(songs.Load(dir.path / "absent.txt"));
  EXPECT_TRUE(songs.keys().empty()) << "a list that cannot be read replaces the earlier one";
  EXPECT_TRUE(Log::Contains("Christmas songs list unavailable"));
}

}  // namespace
}  // namespace vz
