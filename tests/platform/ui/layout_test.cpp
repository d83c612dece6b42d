/*
 * Checks the rectangles that the layout computes from anchors, offsets, position, scale and pivot,
 * and the pass that places groups. The first two tests build bare object trees and read rectangles
 * directly, with no engine or update. The last one loads a scene and calls the update itself, so
 * that it sees the result of exactly one pass.
 */
#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/installed.h"

namespace vz {
namespace {

using test::Box;
using test::ExpectRect;

TEST(Layout, RootsCoverTheCanvasAndBoxesFollowAnchorsOffsetsAndPosition) {
  GameObject canvas("canvas");
  canvas.layout = LayoutBox::Rect(5, 5, 10, 10);  // a root's own box is not read
  ExpectRect(Layout::WorldRect(canvas), 0, 0, 1080, 1920);

  struct Case {
    const char* what;
    LayoutBox box;
    Vec3 position;
    Rect expected;
  };
  const Case cases[] = {
      {"fixed at the top left", LayoutBox::Rect(100, 200, 300, 400), {}, {100, 200, 300, 400}},
      {"moved by its position", LayoutBox::Rect(100, 200, 300, 400), {-50, 30, 0}, {50, 230, 300, 400}},
      {"fills with margins", LayoutBox::Fill(10, 20, 30, 40), {}, {10, 20, 1040, 1860}},
      {"bottom strip", {{0, 1}, {1, 1}, {0, -150}, {0, 0}, {0.5f, 0.5f}}, {}, {0, 1770, 1080, 150}},
      {"centred square", {{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}, {0.5f, 0.5f}}, {}, {490, 910, 100, 100}},
  };
  for (const Case& c : cases) {
    GameObject& child = canvas.AddChild(c.what);
    child.layout = c.box;
    child.transform.position = c.position;
    SCOPED_TRACE(c.what);
    // Edges are anchor * parent size + offset, with y growing downwards. The bottom strip's top is
    // 1 * 1920 - 150 = 1770, the centred square's left is 0.5 * 1080 - 50 = 490, and filling with
    // margins leaves 1080 - 10 - 30 = 1040 of width.
    ExpectRect(Layout::WorldRect(child), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST(Layout, ScaleIsAboutThePivotAndCarriesToTheSubtree) {
  GameObject canvas("canvas");
  GameObject& panel = Box(canvas, "panel", 100, 100, 200, 100, false);
  GameObject& inner = Box(panel, "inner", 0, 0, 100, 50, false);
  panel.transform.scale = {2, 2, 1};  // pivot at the centre (200, 150)
  // Doubling about (200, 150) puts the left edge at 200 - 2 * 100 = 0 and the top at 150 - 2 * 50
  // = 50. The inner box keeps to the panel's corner and doubles with it.
  ExpectRect(Layout::WorldRect(panel), 0, 50, 400, 200);
  ExpectRect(Layout::WorldRect(inner), 0, 50, 200, 100);

  panel.layout.pivot = {0, 0};
  ExpectRect(Layout::WorldRect(panel), 100, 100, 400, 200);
  // A child's position is in its parent's scaled units: 10 becomes 20, so x is 100 + 20 = 120.
  inner.transform.position = {10, 0, 0};
  ExpectRect(Layout::WorldRect(inner), 120, 100, 200, 100);
}


// One pass places nested groups inner first, so the outer one stacks the inner one's fitted
// height; a group that was hidden places its children once shown; a root without a canvas is not
// the UI's. Alike whether the UI system keeps the live groups or the tree is walked.
TEST(Layout, OnePassPlacesNestedGroupsInnerFirstOnlyUnderCanvasesWithOrWithoutTheUi) {
  for (bool withUi : {true, false}) {
    SCOPED_TRACE(withUi ? "UI system installed" : "no UI system");
    test::TestEngine t;
    // Declared after the engine so that it is destroyed before it.
    std::optional<test::Installed<UiSystem>> ui;
    if (withUi) ui.emplace(t.engine());
    GameObject *inner = nullptr, *after = nullptr, *panel = nullptr, *shownLater = nullptr, *stray = nullptr;
    // The box has the parent's width and no height of its own, so a group that was not placed
    // shows up as height 0.
    auto stack = [](GameObject& parent, const char* name) -> GameObject& {
      GameObject& o = parent.AddChild(name);
      o.layout = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}};
      o.AddComponent<VerticalLayoutGroup>().fitHeight = true;
      return o;
    };
    t.Load([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("canvas");
      canvas.AddComponent<Canvas>();
      GameObject& outer = stack(canvas, "outer");
      inner = &stack(outer, "inner");
      test::Box(*inner, "a", 0, 0, 10, 100, false);
      test::Box(*inner, "b", 0, 0, 10, 50, false);
      after = &test::Box(outer, "after", 0, 0, 10, 10, false);
      panel = &test::Box(canvas, "panel", 0, 0, 1080, 1920, false);
      panel->SetActive(false);
      shownLater = &stack(*panel, "list");
      test::Box(*shownLater, "item", 0, 0, 10, 70, false);
      GameObject& other = scene.CreateObject("notUi");
      stray = &stack(other, "stray");
      test::Box(*stray, "item", 0, 0, 10, 70, false);
    });
    Layout::Update();
    EXPECT_FLOAT_EQ(Layout::WorldRect(*inner).height, 150);
    // Correct only if the inner group was fitted first: placed before that, this box would sit at
    // y 0 rather than 100 + 50 = 150.
    EXPECT_FLOAT_EQ(Layout::WorldRect(*after).y, 150);
    EXPECT_FLOAT_EQ(Layout::WorldRect(*stray).height, 0) << "not under a canvas";
    EXPECT_FLOAT_EQ(Layout::WorldRect(*shownLater).height, 0) << "hidden";
    panel->SetActive(true);
    // Showing the panel does not place its list by itself here; the next pass does.
    Layout::Update();
    EXPECT_FLOAT_EQ(Layout::WorldRect(*shownLater).height, 70);
  }
}

}  // namespace
}  // namespace vz
