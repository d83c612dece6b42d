#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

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
    ExpectRect(Layout::WorldRect(child), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST(Layout, ScaleIsAboutThePivotAndCarriesToTheSubtree) {
  GameObject canvas("canvas");
  GameObject& panel = Box(canvas, "panel", 100, 100, 200, 100, false);
  GameObject& inner = Box(panel, "inner", 0, 0, 100, 50, false);
  panel.transform.scale = {2, 2, 1};  // pivot at the centre (200, 150)
  ExpectRect(Layout::WorldRect(panel), 0, 50, 400, 200);
  ExpectRect(Layout::WorldRect(inner), 0, 50, 200, 100);

  panel.layout.pivot = {0, 0};
  ExpectRect(Layout::WorldRect(panel), 100, 100, 400, 200);
  inner.transform.position = {10, 0, 0};
  ExpectRect(Layout::WorldRect(inner), 120, 100, 200, 100);
}

TEST(Layout, VerticalGroupStacksActiveChildrenAndSizesItsContent) {
  test::UiFixture ui;
  GameObject* content = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& viewport = Box(canvas, "viewport", 0, 100, 1000, 500);
    content = &viewport.AddChild("content");
    content->layout = {{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}};
    auto& group = content->AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    group.fitHeight = true;
    Box(*content, "a", 0, 0, 50, 100);
    Box(*content, "hidden", 0, 0, 50, 999).SetActive(false);
    Box(*content, "b", 0, 0, 50, 200);
  });
  ui.Frame();
  ExpectRect(Layout::WorldRect(*content->FindChild("a")), 10, 120, 960, 100);
  ExpectRect(Layout::WorldRect(*content->FindChild("b")), 10, 225, 960, 200);
  EXPECT_FLOAT_EQ(Layout::WorldRect(*content).height, 20 + 100 + 5 + 200 + 40);

  content->FindChild("hidden")->SetActive(true);
  ui.Frame();
  EXPECT_FLOAT_EQ(Layout::WorldRect(*content->FindChild("b")).y, 100 + 20 + 100 + 5 + 999 + 5);
}

TEST(Layout, VerticalGroupCanGiveChildrenTheirTextHeightAndAlignThem) {
  test::UiFixture ui;
  GameObject* label = nullptr;
  GameObject* icon = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& box = Box(canvas, "box", 0, 0, 400, 100, false);
    auto& group = box.AddComponent<VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childControlWidth = false;
    group.childAlignment = LayoutGroup::Alignment::Center;
    label = &Box(box, "label", 0, 0, 400, 10, false);
    auto& text = label->AddComponent<Text>();
    text.fontSize = 20;  // the estimate: 10 units a character, 24 a line
    text.text = "aaaa bbbb cccc dddd";  // 19 characters, 190 units: one line per 2 words at 100 wide
    label->layout = LayoutBox::Rect(0, 0, 100, 10);
    icon = &Box(box, "icon", 0, 0, 60, 60);
  });
  ui.Frame();
  ExpectRect(Layout::WorldRect(*label), 150, 0, 100, 48);
  ExpectRect(Layout::WorldRect(*icon), 170, 48, 60, 60);
}

TEST(Layout, GridPlacesCellsInRowsByColumnsOrByWidth) {
  struct Case {
    int columns;
    LayoutGroup::Alignment alignment;
    Vec2 fifth;  // top-left corner of the fifth cell
    float height;
  };
  // 12 cells of 100 with 10 between, padding 10 left and right, 20 on top, in a 1000-wide grid.
  const Case cases[] = {
      {2, LayoutGroup::Alignment::Left, {10, 240}, 20 + 6 * 100 + 5 * 10},
      {0, LayoutGroup::Alignment::Left, {10 + 4 * 110, 20}, 20 + 2 * 100 + 10},  // 9 fit across
      {3, LayoutGroup::Alignment::Center, {500 - 160 + 110, 130}, 20 + 4 * 100 + 3 * 10},
  };
  for (const Case& c : cases) {
    test::UiFixture ui;
    GameObject* grid = nullptr;
    ui.Load([&](GameObject& canvas) {
      grid = &Box(canvas, "grid", 0, 0, 1000, 10, false);
      auto& group = grid->AddComponent<GridLayoutGroup>();
      group.cellSize = {100, 100};
      group.spacing = {10, 10};
      group.padding = {10, 20, 10, 0};
      group.columns = c.columns;
      group.childAlignment = c.alignment;
      group.fitHeight = true;
      for (int i = 0; i < 12; ++i) Box(*grid, "cell", 0, 0, 1, 1);
    });
    ui.Frame();
    SCOPED_TRACE(c.columns);
    ExpectRect(Layout::WorldRect(*grid->children()[4]), c.fifth.x, c.fifth.y, 100, 100);
    EXPECT_FLOAT_EQ(Layout::WorldRect(*grid).height, c.height);
  }
}

}  // namespace
}  // namespace vz
