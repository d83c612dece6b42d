/*
 * Plays pointer gestures into ButtonLongPress by calling its handlers directly and advancing the
 * test engine in frames of 0.25 s, then counts the onClick and onLongPress calls. Time passes only
 * through those frames, so the results do not depend on the speed of the machine.
 */
#include "audio/button_long_press.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A gesture as a list of steps: "down", "up", "exit", or a number of seconds to hold still.
struct Gesture {
  const char* what;
  std::vector<std::string> steps;
  int clicks;
  int longPresses;
};

TEST(ButtonLongPressTest, TellsATapFromALongPress) {
  // The hold time is left at its default, which must lie above 0.75 s and at most at 1.0 s for
  // these rows. Leaving the button ends the hold, so two more seconds bring no long press, yet the
  // release still counts as a click.
  const Gesture gestures[] = {
      {"tap", {"down", "0.25", "up"}, 1, 0},
      {"released just before the hold time", {"down", "0.75", "up"}, 1, 0},
      {"held for the hold time", {"down", "1.0", "up"}, 0, 1},
      {"held long after the hold time", {"down", "3.0", "up"}, 0, 1},
      {"left the button, released later", {"down", "0.5", "exit", "2.0", "up"}, 1, 0},
      {"long press, then a tap", {"down", "1.0", "up", "down", "0.25", "up"}, 1, 1},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.what);
    // A new engine and button for each gesture, so no hold carries over into the next.
    test::TestEngine engine;
    ButtonLongPress* press = nullptr;
    engine.Load([&](Scene& scene) { press = &scene.CreateObject("button").AddComponent<ButtonLongPress>(); });
    int clicks = 0, longPresses = 0;
    press->onClick.AddListener([&] { ++clicks; });
    press->onLongPress.AddListener([&] { ++longPresses; });
    // Whatever is not one of the three words is read as seconds and split into frames: "0.75" runs
    // three. Use multiples of 0.25, as "0.3" would run two frames and hold for 0.5 s.
    for (const std::string& step : g.steps) {
      if (step == "down")
        press->OnPointerDown({});
      else if (step == "up")
        press->OnPointerUp({});
      else if (step == "exit")
        press->OnPointerExit({});
      else
        for (double left = std::stod(step); left > 1e-9; left -= 0.25) engine.Frame(0.25);
    }
    EXPECT_EQ(clicks, g.clicks);
    EXPECT_EQ(longPresses, g.longPresses);
  }
}

TEST(ButtonLongPressTest, TheLongPressFiresWhenTheHoldTimeIsUpWhileStillHeld) {
  test::TestEngine engine;
  ButtonLongPress* press = nullptr;
  engine.Load([&](Scene& scene) { press = &scene.CreateObject("button").AddComponent<ButtonLongPress>(); });
  press->holdTime = 0.5f;
  int longPresses = 0;
  press->onLongPress.AddListener([&] { ++longPresses; });
  press->OnPointerDown({});
  engine.Frame(0.25);
  EXPECT_FALSE(press->held);
  engine.Frame(0.25);
  EXPECT_TRUE(press->held);
  // Fired by the second frame, at 0.5 s, with no release so far.
  EXPECT_EQ(longPresses, 1);
  press->OnPointerDown({});  // a new touch starts clear
  EXPECT_FALSE(press->held);
}

}  // namespace
}  // namespace vz
