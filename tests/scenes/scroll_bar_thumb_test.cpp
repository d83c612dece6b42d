/*
 * Checks the size and place of a scroll bar's thumb by scrolling a real ScrollRect, running a
 * frame and reading the thumb's laid-out rectangle.
 */
#include "scenes/scroll_bar_thumb.h"

#include <gtest/gtest.h>

#include "platform/render/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A view of 400 units over 1600 units of content, and a bar as tall as the view.
TEST(ScrollBarThumb, ShowsTheShareInViewWhereTheContentIsScrolled) {
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  Ref<ScrollRect> scroll;
  Ref<GameObject> thumb;
  t.Load([&](Scene& scene) {
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& view = canvas.AddChild("view");
    view.layout = LayoutBox::Rect(0, 0, 800, 400);
    scroll = &view.AddComponent<ScrollRect>();
    GameObject& content = view.AddChild("content");
    content.layout = LayoutBox{{0, 0}, {1, 0}, {0, 0}, {0, 1600}, {0.5f, 0}};
    scroll->content = &content;
    GameObject& track = canvas.AddChild("track");
    track.layout = LayoutBox::Rect(800, 0, 12, 400);
    thumb = &track.AddChild("thumb");
    thumb->AddComponent<ScrollBarThumb>().scrollRect = scroll;
  });
  // The thumb's height is the share in view, 400 * 400 / 1600 = 100, at every offset. Its top is
  // the offset scaled by 400 / 1600, so 600 gives 150. The last case is the largest offset, 1600 -
  // 400 = 1200, where the top at 300 puts the thumb's lower end exactly at the track's end.
  const struct {
    float offset, top;
  } cases[] = {{0, 0}, {600, 150}, {1200, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    scroll->ScrollTo(c.offset);
    t.Frame();
    const Rect r = Layout::WorldRect(*thumb);
    EXPECT_NEAR(r.height, 100, 0.01);
    EXPECT_NEAR(r.y, c.top, 0.01);
  }
}

}  // namespace
}  // namespace vz
