/*
 * Sizes and places the thumb after each frame's updates. With a track of 1000, a view of 500 and
 * content of 2000 it is 250 high; scrolled halfway, its top is at 750 * 0.5 = 375.
 */
#include "scenes/scroll_bar_thumb.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace vz {

void ScrollBarThumb::LateUpdate() {
  GameObject* track = gameObject().parent();
  if (!scrollRect || !scrollRect->content || !track) return;
  const float view = Layout::WorldRect(scrollRect->gameObject()).height;
  const float content = Layout::WorldRect(*scrollRect->content).height;
  const float trackHeight = track->layout.offsetMax.y - track->layout.offsetMin.y;
  // Content that fits leaves the thumb as it was, and the divisor below stays above zero.
  if (view <= 0 || content <= view || trackHeight <= 0) return;
  const float height = std::max(minimumHeight, trackHeight * view / content);
  const float share = scrollRect->MaxScrollOffset() > 0 ? scrollRect->ScrollOffset() / scrollRect->MaxScrollOffset() : 0;
  const float top = (trackHeight - height) * std::clamp(share, 0.0f, 1.0f);
  gameObject().layout = LayoutBox{{0, 0}, {1, 0}, {0, top}, {0, top + height}, {0.5f, 0.5f}};
}

}  // namespace vz
