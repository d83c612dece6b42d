/*
 * Counts the list's active children on each Refresh; shown_ starts at -1, so even a first count of
 * zero gets written.
 */
#include "scenes/shown_sounds_count.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace vz {

void ShownSoundsCount::OnEnable() { Refresh(); }

void ShownSoundsCount::LateUpdate() { Refresh(); }

void ShownSoundsCount::Refresh() {
  if (!list || !label) return;
  const int shown = list->activeChildCount();
  if (shown == shown_) return;
  shown_ = shown;
  label->text = std::to_string(shown) + " sounds";
}

}  // namespace vz
