#pragma once

#include "platform/ui/layout_group.h"

namespace vz {

// Stacks the active children from the top, each below the last, `spacing` apart.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Stretches every child to the group's width inside the padding; otherwise children keep their
  // width and sit by `childAlignment`.
  bool childControlWidth = true;
  // Gives every child its preferred height (a wrapped text grows with its words).
  bool childControlHeight = false;
  Alignment childAlignment = Alignment::Left;

 protected:
  float Place(const Rect& area) override;
};

}  // namespace vz
