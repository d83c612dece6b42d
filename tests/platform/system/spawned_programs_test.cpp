/*
 * Runs real programs such as printf and wc through SpawnedPrograms, so they must be installed
 * where the tests run. A started program needs Poll until running() falls to zero, after which its
 * result can be read. One that cannot be started is reported before Run returns.
 */
#include "platform/system/spawned_programs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vz {
namespace {

struct Ended {
  int status = 0;
  std::string output;
};

// Runs one program to its end; the loop ends when the program does.
std::optional<Ended> RunToEnd(SpawnedPrograms& programs, std::vector<std::string> argv, std::string input = {}) {
  // Stays empty if the callback never comes, which lets a test tell a missing answer from status
  // 0.
  std::optional<Ended> ended;
  programs.Run(std::move(argv), std::move(input), [&ended](int status, const std::string& output) {
    ended = Ended{status, output};
  });
  while (programs.running() > 0) programs.Poll();
  return ended;
}

TEST(SpawnedPrograms, PassesEachArgumentAsItIsWithNoShellInBetween) {
  SpawnedPrograms programs;
  ASSERT_TRUE(programs.Has("printf"));
  // printf repeats its format for each argument, so five arguments give five bars and a split one
  // would show.
  auto ended = RunToEnd(programs, {"printf", "%s|", "a b", "$(id)", "; rm -rf x", "`x`", "*"});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0);
  EXPECT_EQ(ended->output, "a b|$(id)|; rm -rf x|`x`|*|");
}

TEST(SpawnedPrograms, WritesTheInputAndHearsTheExitStatus) {
  SpawnedPrograms programs;
  const std::string big(200000, 'x');  // more than a pipe holds at once
  auto echoed = RunToEnd(programs, {"wc", "-c"}, big);
  ASSERT_TRUE(echoed);
  EXPECT_EQ(std::stoul(echoed->output), big.size());
  auto failed = RunToEnd(programs, {"false"});
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 1);
}

TEST(SpawnedPrograms, AProgramThatIsNotThereIsReportedAtOnce) {
  SpawnedPrograms programs;
  // A path such as /bin/true is refused even where that file exists.
  for (const char* name : {"no-such-program-anywhere", "/bin/true", "../true", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(programs.Has(name));
    std::optional<int> status;
    programs.Run({name}, {}, [&status](int s, const std::string&) { status = s; });
    EXPECT_EQ(status, ProgramRunner::kNotStarted);
    EXPECT_EQ(programs.running(), 0u);
  }
}

}  // namespace
}  // namespace vz
