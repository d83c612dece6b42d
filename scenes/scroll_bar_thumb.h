#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

class ScrollRect;

// The thumb of a scroll bar: as tall, within its track, as the share of the content in view, and
// as far down as the content is scrolled. It sits on the thumb object, a child of the track.
class ScrollBarThumb : public Behaviour {
 public:
  Ref<ScrollRect> scrollRect;
  float minimumHeight = 60;

  void LateUpdate() override;
};

}  // namespace vz
