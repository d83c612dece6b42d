/*
 * Feeds the leaderboard and achievement loaders content files that they must refuse with a
 * std::runtime_error. The leaderboard cases rewrite one file in a temporary directory, so each
 * load sees only its own case's text, and the message must hold both the file's path and a
 * fragment naming the fault. The achievement loader is checked only for throwing, on a file that
 * does not exist and on a negative step count.
 */
#include "backend/content_table.h"

#include <gtest/gtest.h>

#include "backend/achievement_table.h"
#include "backend/leaderboard_table.h"
#include "tests/backend/backend_fixture.h"

namespace vz {
namespace {

TEST(ContentTable, AFaultyFileIsRefusedWithItsNameAndTheFault) {
  test::TempDir dir;
  auto file = dir.path / "leaderboards.json";
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"not JSON", "[{", "parse error"},
      {"not a list", R"({"id": "b"})", "expected an array"},
      {"an id twice", R"([{"id": "b", "name": "B", "order": "higher", "min": 0, "max": 1},
                          {"id": "b", "name": "B", "order": "higher", "min": 0, "max": 1}])", "b is listed twice"},
      {"an unknown order", R"([{"id": "b", "name": "B", "order": "best", "min": 0, "max": 1}])", "order is"},
      {"an empty range", R"([{"id": "b", "name": "B", "order": "lower", "min": 5, "max": 1}])", "min <= max"},
      {"a missing field", R"([{"id": "b", "order": "lower", "min": 0, "max": 1}])", "name"},
      {"a field of the wrong type", R"([{"id": "b", "name": "B", "order": "lower", "min": "0", "max": 1}])", "type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteFile(file, c.text);
    try {
      backend::LeaderboardTable::Load(file);
      // ADD_FAILURE records the failure without throwing, so a load that succeeds does not stop
      // the remaining cases.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      std::string why = e.what();
      EXPECT_NE(why.find(file.string()), std::string::npos) << why;
      EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
  }
  EXPECT_THROW(backend::AchievementTable::Load(dir.path / "missing.json"), std::runtime_error);
  test::WriteFile(file, R"([{"id": "a", "name": "A", "description": "d", "steps": -1}])");
  EXPECT_THROW(backend::AchievementTable::Load(file), std::runtime_error);
}

}  // namespace
}  // namespace vz
