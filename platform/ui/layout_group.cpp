#include "platform/ui/layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace vz {

void LayoutGroup::Apply() {
  GameObject& self = gameObject();
  Rect own = Layout::SpaceOf(self).rect;
  preferredHeight_ = Place(own);
  if (fitHeight) self.layout.offsetMax.y += preferredHeight_ - own.height;
}

float LayoutGroup::PreferredHeightOf(GameObject& child, float width) {
  if (auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled) return group->PreferredHeight();
  if (auto* text = child.GetComponent<Text>(); text && text->enabled) return text->PreferredSize(width).y;
  Rect parent = child.parent() ? Layout::SpaceOf(*child.parent()).rect : Layout::CanvasRect();
  return Layout::PlaceBox(child, parent).height;
}

}  // namespace vz
