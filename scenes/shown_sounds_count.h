#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

class GameObject;
class Text;

// A category card's count: "N sounds" for the buttons its list shows now, so the card agrees with
// the menu when some are hidden (the Christmas songs out of season). It counts as it comes to life,
// before the first frame is drawn, and again each frame, writing only when the number changes.
class ShownSoundsCount : public Behaviour {
 public:
  Ref<GameObject> list;
  Ref<Text> label;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Refresh();
  int shown_ = -1;
};

}  // namespace vz
