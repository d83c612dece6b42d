/*
 * Stacks the active children by rewriting their layout boxes, and returns the height the stack
 * takes, padding included. Each child is measured first, then anchored to the top edge at the
 * running offset.
 */
#include "platform/ui/vertical_layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/ui/layout.h"

namespace vz {

float VerticalLayoutGroup::Place(const Rect& area) {
  float inner = area.width - padding.left - padding.right;
  float y = padding.top;
  int placed = 0;
  for (const auto& owned : gameObject().children()) {
    GameObject& child = *owned;
    if (!child.activeSelf()) continue;
    Rect current = Layout::PlaceBox(child, area);
    float width = childControlWidth ? inner : current.width;
    // Width is settled first because a wrapped text's height depends on it.
    float height = childControlHeight ? PreferredHeightOf(child, width) : current.height;
    if (placed++ > 0) y += spacing;

    LayoutBox& box = child.layout;
    box.anchorMin.y = box.anchorMax.y = 0;
    box.offsetMin.y = y;
    box.offsetMax.y = y + height;
    if (childControlWidth) {
      box.anchorMin.x = 0;
      box.anchorMax.x = 1;
      box.offsetMin.x = padding.left;
      // Negative because it is measured back from the right anchor.
      box.offsetMax.x = -padding.right;
    } else {
      switch (childAlignment) {
        case Alignment::Left:
          box.anchorMin.x = box.anchorMax.x = 0;
          box.offsetMin.x = padding.left;
          break;
        case Alignment::Center:
          box.anchorMin.x = box.anchorMax.x = 0.5f;
          // Uneven padding shifts the centre: width 40 with padding 10 and 4 gives -20 + 3 = -17.
          box.offsetMin.x = -width / 2 + (padding.left - padding.right) / 2;
          break;
        case Alignment::Right:
          box.anchorMin.x = box.anchorMax.x = 1;
          box.offsetMin.x = -padding.right - width;
          break;
      }
      box.offsetMax.x = box.offsetMin.x + width;
    }
    y += height;
  }
  return y + padding.bottom;
}

}  // namespace vz
