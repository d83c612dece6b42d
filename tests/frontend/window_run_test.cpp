/*
 * Calls RunWindowed with the display variables removed and checks its exit status and that its
 * message names both ways to run without a screen.
 */
#include "frontend/window_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "frontend/command_line.h"

namespace vz {
namespace {

TEST(WindowRun, WithoutADisplayItSaysSoAndExitsWithTwo) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  std::ostringstream err;
  EXPECT_EQ(RunWindowed(CommandLine{}, err), 2);
  EXPECT_NE(err.str().find("--headless"), std::string::npos);
  EXPECT_NE(err.str().find("xvfb-run"), std::string::npos);
}

}  // namespace
}  // namespace vz
