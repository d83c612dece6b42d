/*
 * Builds twelve cells per table row, runs one frame so the layout places them, then compares the
 * fifth cell's rectangle and the grid's fitted height with hand-worked values. The rows cover a
 * fixed column count, a count derived from the width, and centred rows.
 */
#include "platform/ui/grid_layout_group.h"

#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;
using test::ExpectRect;

TEST(GridLayoutGroup, PlacesCellsInRowsByColumnsOrByWidth) {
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
      // The box starts 10 high, so the expected heights can only come from this fit.
      group.fitHeight = true;
      for (int i = 0; i < 12; ++i) Box(*grid, "cell", 0, 0, 1, 1);
    });
    ui.Frame();
    SCOPED_TRACE(c.columns);
    // Index 4 is row 2, column 0 with two columns (y = 20 + 2 * 110 = 240), but row 1, column 1
    // with three, whose 320-wide rows centre on x 500 and start at 340.
    ExpectRect(Layout::WorldRect(*grid->children()[4]), c.fifth.x, c.fifth.y, 100, 100);
    EXPECT_FLOAT_EQ(Layout::WorldRect(*grid).height, c.height);
  }
}

}  // namespace
}  // namespace vz
