#include "menus/background_scroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Three parts stacked one part-height (1920) apart, moving up at 50 units a second.
struct BackgroundScrollerTest : ::testing::Test {
  test::TestEngine t;
  BackgroundScroller* scroller = nullptr;

  void SetUp() override {
    t.Load([&](Scene& s) {
      scroller = &s.CreateObject("background").AddComponent<BackgroundScroller>();
      scroller->scrollingSpeedY = 50;
      float y = 0;
      for (Ref<GameObject>* part : {&scroller->topPart, &scroller->middlePart, &scroller->bottomPart}) {
        GameObject& object = s.CreateObject("part");
        object.transform.position = {-240, y, 0.5f};
        *part = &object;
        y += 1920;
      }
    });
  }
  Vec3 Top() const { return scroller->topPart->transform.position; }
  Vec3 Middle() const { return scroller->middlePart->transform.position; }
};

TEST_F(BackgroundScrollerTest, EachSecondThePartsMoveFiftyUpAndAboutFivePointFiveRight) {
  t.Run(1);
  EXPECT_NEAR(Top().y, -50, 0.1);
  EXPECT_NEAR(Top().x, -240 + 5.543, 0.01);
  EXPECT_NEAR(Middle().y, 1920 - 50, 0.1);
  EXPECT_FLOAT_EQ(Top().z, 0.5f) << "the depth stays";
  EXPECT_NEAR(scroller->scrollingSpeedX, 50 * 5.543 / 50, 1e-4);
}

TEST_F(BackgroundScrollerTest, TheFrameInWhichTheMiddleReachesTheTopsStartResetsAllInsteadOfMoving) {
  // The move that brings the middle part to (or past) the top's start height.
  while (Middle().y > 0) t.Frame();
  const Vec3 reached = Middle();
  EXPECT_LE(reached.y, 0);
  t.Frame();
  EXPECT_FLOAT_EQ(Top().y, 0);
  EXPECT_FLOAT_EQ(Top().x, -240);
  EXPECT_FLOAT_EQ(Middle().y, 1920);
  EXPECT_FLOAT_EQ(scroller->bottomPart->transform.position.y, 3840);
  t.Frame();
  EXPECT_LT(Top().y, 0) << "and drifts on";
}

// However long they drift, the parts keep their distances to within a float's rounding at their
// heights, so whatever places them at whole units moves all three on the same frame.
TEST_F(BackgroundScrollerTest, ThePartsKeepTheirDistancesHoweverLongTheyDrift) {
  scroller->scrollingSpeedY = 3;
  float worst = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    t.Frame();
    worst = std::max({worst, std::abs(Middle().y - 1920 - Top().y),
                      std::abs(scroller->bottomPart->transform.position.y - 3840 - Top().y)});
  }
  EXPECT_LT(worst, 1e-3f);
}

}  // namespace
}  // namespace vz
