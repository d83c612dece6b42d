#include "scenes/shown_sounds_count.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace vz {

void ShownSoundsCount::OnEnable() { Refresh(); }

void ShownSoundsCount::LateUpdate() { Refresh(); }

void ShownSoundsCount::Refresh() {
  if (!list || !label) return;
  int shown = 0;
  for (const auto& child : list->children())
    if (child->activeSelf()) ++shown;
  if (shown == shown_) return;
  shown_ = shown;
  label->text = std::to_string(shown) + " sounds";
}

}  // namespace vz
