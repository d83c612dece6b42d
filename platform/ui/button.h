#pragma once

#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace vz {

// A tap target: runs onClick when released over itself after being pressed there.
class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace vz
