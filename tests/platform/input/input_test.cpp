/*
 * Checks how Input turns queued key, pointer and text events into the state of one frame. Events
 * stay unseen until BeginFrame, which publishes them and drops those of the frame before. A press
 * and typed text last one frame, while a key counts as held until its release comes through.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace vz {
namespace {

TEST(Input, AKeyGoesDownOncePerPressEvenWhenReleasedWithinTheFrame) {
  Input input;
  input.QueueKey(Key::Escape, true);
  input.QueueKey(Key::Escape, false);
  input.BeginFrame();
  // Both events fell in one frame: the press is still reported although the key is already up.
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::Escape));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));

  input.QueueKey(Key::Escape, true);
  input.BeginFrame();
  input.QueueKey(Key::Escape, true);  // key repeat while held is not a new press
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
}

TEST(Input, PointerEventsBelongToTheFrameThatFollows) {
  Input input;
  input.QueuePointer({PointerPhase::Down, 10, 20});
  EXPECT_TRUE(input.PointerEvents().empty());
  input.BeginFrame();
  ASSERT_EQ(input.PointerEvents().size(), 1u);
  EXPECT_EQ(input.PointerEvents()[0].y, 20);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerEvents().empty());
}

TEST(Input, TypedTextAndConsumedPressesLastTheirFrame) {
  Input input;
  input.QueueText("sl");
  input.QueueText("\xC3\xA9");
  input.QueueKey(Key::Escape, true);
  EXPECT_EQ(input.Text(), "");
  input.BeginFrame();
  EXPECT_EQ(input.Text(), "sl\xC3\xA9");
  input.Consume(Key::Escape);  // a field acted on it: the back key's reader after it sees nothing
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKey(Key::Escape));
  input.ConsumeText();
  EXPECT_EQ(input.Text(), "");
  // The release is needed: a press of a key still held would count as a repeat.
  input.QueueKey(Key::Escape, false);
  input.QueueKey(Key::Escape, true);
  input.BeginFrame();
  EXPECT_EQ(input.Text(), "");
  EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << "the next press is seen again";
}

}  // namespace
}  // namespace vz
