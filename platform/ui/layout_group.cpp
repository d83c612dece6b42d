/*
 * Keeps a group listed with the UI system while it is active, and applies its placement and fitted
 * height.
 */
#include "platform/ui/layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/engine/service.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace vz {

LayoutGroup::~LayoutGroup() {
  if (ui_) ui_->SetLive(*this, false);
}

// Live groups are placed from the UI system's list, so a layout pass costs the groups on screen.
void LayoutGroup::OnActiveInHierarchyChanged(bool active) {
  // ui_ doubles as the record of being listed, so repeated notices do nothing and ui_ is set
  // whenever the else branch runs.
  if (active == static_cast<bool>(ui_)) return;
  if (active) {
    ui_ = Service<UiSystem>::Get();
    if (ui_) ui_->SetLive(*this, true);
  } else {
    ui_->SetLive(*this, false);
    ui_ = nullptr;
  }
}

void LayoutGroup::Apply() {
  GameObject& self = gameObject();
  Rect own = Layout::SpaceOf(self).rect;
  preferredHeight_ = Place(own);
  // Moves only the bottom offset, by the difference: a height of 300 that needs 450 adds 150.
  if (fitHeight) self.layout.offsetMax.y += preferredHeight_ - own.height;
}

float LayoutGroup::PreferredHeightOf(GameObject& child, float width) {
  // A group answers with its height from the last Apply, so children must be applied before their
  // parent.
  if (auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled) return group->PreferredHeight();
  if (auto* text = child.GetComponent<Text>(); text && text->enabled) return text->PreferredSize(width).y;
  Rect parent = child.parent() ? Layout::SpaceOf(*child.parent()).rect : Layout::CanvasRect();
  return Layout::PlaceBox(child, parent).height;
}

}  // namespace vz
