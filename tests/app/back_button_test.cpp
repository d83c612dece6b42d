/*
 * Sends Escape through the engine's input and counts the clicks of the button that BackButton
 * points to, to show that one press gives one click at any frame length.
 */
#include <gtest/gtest.h>

#include "app/back_button.h"
#include "platform/ui/button.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(BackButton, EachPressRunsTheClickHandlersOnceWhateverTheFixedSteps) {
  test::TestEngine t;
  int clicks = 0;
  t.Load([&](Scene& s) {
    auto& o = s.CreateObject("back");
    auto& button = o.AddComponent<Button>();
    button.onClick.AddListener([&] { ++clicks; });
    s.CreateObject("backKey").AddComponent<BackButton>().backButton = &button;
  });
  t.Frame();
  struct Case {
    double frameSeconds;  // 0.05 holds two fixed steps, 0.005 none
    const char* what;
  };
  for (Case c : {Case{0.05, "two fixed steps"}, Case{0.005, "no fixed step"}, Case{1.0 / 60, "one step or none"}}) {
    int before = clicks;
    // Key down and key up each get a frame of the length under test, so handling tied to fixed
    // steps could click twice at 0.05 or miss the press at 0.005.
    t.engine().input().QueueKey(Key::Escape, true);
    t.Frame(c.frameSeconds);
    t.engine().input().QueueKey(Key::Escape, false);
    t.Frame(c.frameSeconds);
    EXPECT_EQ(clicks, before + 1) << c.what;
  }
}

}  // namespace
}  // namespace vz
