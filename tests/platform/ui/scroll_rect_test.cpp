#include "platform/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

// A 500-high view at y 100 over a list of ten 200-high buttons: 1500 to scroll.
struct ListScene {
  test::UiFixture ui;
  ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  int clicks = 0;
  ListScene() {
    ui.Load([&](GameObject& canvas) {
      GameObject& view = Box(canvas, "view", 0, 100, 1080, 500);
      content = &view.AddChild("content");
      content->layout = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}};
      content->AddComponent<VerticalLayoutGroup>().fitHeight = true;
      for (int i = 0; i < 10; ++i)
        Box(*content, "item", 0, 0, 1080, 200).AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      scroll = &view.AddComponent<ScrollRect>();
      scroll->content = content;
      scroll->inertia = false;
    });
    ui.Frame();
  }
  void Wheel(float y, float dy) {
    ui.t.engine().input().QueueScroll({500, y, dy});
    ui.Frame();
  }
};

TEST(ScrollRect, TheWheelOverTheViewMovesTheContentUpWithinItsBounds) {
  ListScene s;
  EXPECT_FLOAT_EQ(s.scroll->MaxScrollOffset(), 1500);
  struct Step {
    float y, dy, offset;
  };
  const Step steps[] = {{300, 300, 300}, {300, 100, 400}, {50, 500, 400} /* above the view */, {300, -1000, 0}, {590, 5000, 1500}};
  for (const Step& step : steps) {
    s.Wheel(step.y, step.dy);
    EXPECT_FLOAT_EQ(s.content->layout.TopOffset(), step.offset);
  }
  EXPECT_FLOAT_EQ(Layout::WorldRect(*s.content->children().back()).yMax(), 600);  // the last item ends at the view's bottom

  s.scroll->vertical = false;
  s.Wheel(300, -200);
  EXPECT_FLOAT_EQ(s.scroll->ScrollOffset(), 1500);
}

TEST(ScrollRect, ADragPastTheThresholdScrollsInsteadOfClicking) {
  ListScene s;
  s.ui.Down(500, 400);
  s.ui.Move(500, 390);  // within the threshold: still a press
  s.ui.Frame();
  EXPECT_NE(s.ui.events.PressedObject(), nullptr);
  s.ui.Move(500, 360);  // past it: the view takes over from here
  s.ui.Move(500, 200);
  s.ui.Up(500, 200);
  s.ui.Frame();
  EXPECT_EQ(s.clicks, 0);
  EXPECT_FLOAT_EQ(s.scroll->ScrollOffset(), 160);

  s.ui.Down(500, 400);
  s.ui.Move(500, 390);
  s.ui.Up(500, 390);
  s.ui.Frame();
  EXPECT_EQ(s.clicks, 1);
  EXPECT_FLOAT_EQ(s.scroll->ScrollOffset(), 160);

  s.scroll->enabled = false;  // scrolling off: the same drag is a press that slides off
  s.ui.Down(500, 400);
  s.ui.Move(500, 200);
  s.ui.Up(500, 400);
  s.ui.Frame();
  EXPECT_EQ(s.clicks, 2);
  EXPECT_FLOAT_EQ(s.scroll->ScrollOffset(), 160);
}

TEST(ScrollRect, AFlungListGlidesToAStopAndShrinkingContentPullsItBack) {
  ListScene s;
  s.scroll->inertia = true;
  s.ui.Down(500, 500);
  s.ui.Frame();
  for (int i = 1; i <= 10; ++i) {
    s.ui.Move(500, 500 - 10.0f * i);  // 10 a frame at 60 frames a second
    s.ui.Frame();
  }
  s.ui.Up(500, 400);
  s.ui.Frame();
  float released = s.scroll->ScrollOffset();
  EXPECT_GT(s.scroll->Velocity(), 300);
  s.ui.t.Run(0.1);
  EXPECT_GT(s.scroll->ScrollOffset(), released + 20);
  s.ui.t.Run(5);
  EXPECT_EQ(s.scroll->Velocity(), 0);
  float rest = s.scroll->ScrollOffset();
  s.ui.Frame();
  EXPECT_EQ(s.scroll->ScrollOffset(), rest);

  for (int i = 0; i < 8; ++i) s.content->children()[i]->SetActive(false);  // 400 high now: fits the view
  s.ui.Frame();
  EXPECT_EQ(s.scroll->ScrollOffset(), 0);
}

}  // namespace
}  // namespace vz
