/*
 * Moves a DragKnob by pointer and by keys and checks the knob's position, its limits and the press
 * and release events. A pointer position is turned into the units of the knob's parent and then
 * held within `limits`. Finger and keys share one pressed state: the first of them raises press,
 * and release waits until the last has let go.
 */
#include "platform/ui/drag_knob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

// A pad of 800 x 1000 reference units at (140, 400); the knob hangs from a point at the pad's
// centre (540, 900) whose scale makes one position unit a hundred reference units.
struct DragKnobTest : ::testing::Test {
  test::UiFixture ui;
  DragKnob* control = nullptr;
  GameObject* knob = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    ui.Load([&](GameObject& canvas) {
      GameObject& pad = Box(canvas, "pad", 140, 400, 800, 1000);
      GameObject& space = pad.AddChild("space");
      // Both anchors sit at the centre and the offsets are zero, so this object has no size and
      // serves as the origin and scale for the knob.
      space.layout = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
      space.transform.scale = {100, 100, 1};
      knob = &space.AddChild("knob");
      // Offsets of 0.7 either way make the knob 1.4 units wide, drawn as 140 through the parent's
      // scale.
      knob->layout = {{0.5f, 0.5f}, {0.5f, 0.5f}, {-0.7f, -0.7f}, {0.7f, 0.7f}, {0.5f, 0.5f}};
      // Lets a pointer on the knob through to the pad, which carries the control.
      knob->AddComponent<Image>().raycastTarget = false;
      control = &pad.AddComponent<DragKnob>();
      control->knob = knob;
      // Left, top, width and height: x runs from -3.8 to 3.8 and y from -5 to 5, with y growing
      // down the screen.
      control->limits = {-3.8f, -5, 7.6f, 10};
      control->keySpeed = 4;
      control->onPress.AddListener([&] { events.push_back("press"); });
      control->onRelease.AddListener([&] { events.push_back("release"); });
    });
  }
  Vec2 Knob() const { return {knob->transform.position.x, knob->transform.position.y}; }
};

TEST_F(DragKnobTest, TheKnobFollowsTheFingerInItsParentsUnitsWithinItsLimits) {
  ui.Down(640, 700);  // 100 right of the centre and 200 above it
  ui.Frame();
  EXPECT_NEAR(Knob().x, 1, 1e-4);
  EXPECT_NEAR(Knob().y, -2, 1e-4);
  Rect drawn = Layout::WorldRect(*knob);
  EXPECT_NEAR(drawn.Center().x, 640, 1e-2) << "the knob is drawn under the finger";
  EXPECT_NEAR(drawn.width, 140, 1e-2);
  EXPECT_TRUE(control->pressed());

  struct Case {
    const char* name;
    Vec2 finger, knob;
  };
  // (390 - 540) / 100 = -1.5 and (1250 - 900) / 100 = 3.5. A finger at x = 100 would give -4.4 and
  // one at y = 1900 would give 10, so the limits hold them at -3.8 and 5. Both lie outside the
  // pad, and the drag still goes on.
  const Case moves[] = {
      {"down and left", {390, 1250}, {-1.5f, 3.5f}},
      {"off the left edge: held at the limit", {100, 1250}, {-3.8f, 3.5f}},
      {"past the bottom", {540, 1900}, {0, 5}},
  };
  for (const Case& c : moves) {
    SCOPED_TRACE(c.name);
    ui.Move(c.finger.x, c.finger.y);
    ui.Frame();
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-4);
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-4);
  }
  ui.Up(540, 1900);
  ui.Frame();
  EXPECT_FALSE(control->pressed());
  EXPECT_NEAR(Knob().y, 5, 1e-4) << "let go, the knob stays where it was";
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(DragKnobTest, ArrowKeysAndWasdMoveTheKnobAndCountAsAPress) {
  Input& input = ui.t.engine().input();
  input.QueueKey(Key::Up, true);
  input.QueueKey(Key::D, true);
  // 0.5 s at a keySpeed of 4 is 2 units along each axis; a diagonal is not slowed down.
  ui.t.Run(0.5);
  EXPECT_NEAR(Knob().x, 2, 1e-4) << "four units a second to the right";
  EXPECT_NEAR(Knob().y, -2, 1e-4) << "and up the screen";
  input.QueueKey(Key::D, false);
  ui.t.Run(0.5);
  EXPECT_NEAR(Knob().x, 2, 1e-4);
  EXPECT_NEAR(Knob().y, -4, 1e-4);
  input.QueueKey(Key::Left, true);
  input.QueueKey(Key::A, true);
  // From x = 2, 8 units to the left would end at -6, so the limit stops it at -3.8. Up is still
  // held and takes y to -5.
  ui.t.Run(2);
  EXPECT_NEAR(Knob().x, -3.8f, 1e-4) << "two keys of one way go at one speed, within the limits";
  EXPECT_NEAR(Knob().y, -5, 1e-4);
  EXPECT_EQ(events, (std::vector<std::string>{"press"}));

  ui.Down(540, 900);  // the finger as well: still one press
  ui.Frame();
  // The keys let go while the finger is still down, so the press goes on and release comes with
  // the finger.
  for (Key k : {Key::Up, Key::Left, Key::A}) input.QueueKey(k, false);
  ui.Frame();
  EXPECT_TRUE(control->pressed());
  ui.Up(540, 900);
  ui.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(DragKnobTest, HidingTheControlLetsGoOfIt) {
  ui.Down(540, 900);
  ui.Frame();
  // No Up is sent: switching the object off must itself end the press, without waiting for a
  // frame.
  control->gameObject().SetActive(false);
  EXPECT_FALSE(control->pressed());
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

}  // namespace
}  // namespace vz
