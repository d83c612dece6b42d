#pragma once

#include "platform/engine/math.h"
#include "platform/ui/layout_group.h"

namespace vz {

// Places the active children in rows of equal cells, left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Cells per row; 0 fits as many as the width allows.
  int columns = 0;
  // Where the block of cells sits across the width.
  Alignment childAlignment = Alignment::Left;

 protected:
  float Place(const Rect& area) override;
};

}  // namespace vz
