/*
 * Arranges the active children as equal cells by counting them, choosing how many go in a row,
 * then writing each child's anchors and offsets and returning the height used.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace vz {

float GridLayoutGroup::Place(const Rect& area) {
  int count = 0;
  for (const auto& child : gameObject().children())
    if (child->activeSelf()) ++count;

  // A positive column count wins; otherwise the width decides. One spacing is added to the inner
  // width because the last cell has none after it: 320 inside, cells of 100 and gaps of 10 give
  // 330 / 110 = 3.
  int perRow = columns;
  if (perRow <= 0) {
    float inner = area.width - padding.left - padding.right;
    perRow = static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x)));
  }
  perRow = std::max(1, perRow);
  // Rounds up, so 7 children at 3 per row take 3 rows, and no children take none.
  int rowsUsed = (count + perRow - 1) / perRow;
  int columnsUsed = std::min(count, perRow);
  float blockWidth = columnsUsed * cellSize.x + std::max(0, columnsUsed - 1) * spacing.x;

  // Cells hang from the anchor of the chosen side, so the block needs no width from the parent.
  float anchorX = 0, startX = padding.left;
  if (childAlignment == Alignment::Center) {
    anchorX = 0.5f;
    // Measured from the parent's middle; unequal paddings shift the block by half their
    // difference.
    startX = -blockWidth / 2 + (padding.left - padding.right) / 2;
  } else if (childAlignment == Alignment::Right) {
    anchorX = 1;
    startX = -padding.right - blockWidth;
  }

  int index = 0;
  for (const auto& owned : gameObject().children()) {
    GameObject& child = *owned;
    if (!child.activeSelf()) continue;
    int row = index / perRow, column = index % perRow;
    ++index;
    float x = startX + column * (cellSize.x + spacing.x);
    float y = padding.top + row * (cellSize.y + spacing.y);
    LayoutBox& box = child.layout;
    box.anchorMin = box.anchorMax = {anchorX, 0};
    box.offsetMin = {x, y};
    box.offsetMax = {x + cellSize.x, y + cellSize.y};
  }
  float cells = rowsUsed * cellSize.y + std::max(0, rowsUsed - 1) * spacing.y;
  return padding.top + cells + padding.bottom;
}

}  // namespace vz
