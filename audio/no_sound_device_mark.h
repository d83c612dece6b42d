#pragma once

#include "platform/engine/behaviour.h"
#include "platform/engine/object_ref.h"

namespace vz {

class GameObject;

// The header's "No sound device" mark: shows `mark` while sound plays to no device (none was
// found, or the one in use went away) and hides it once a device plays again. A run that asked
// for no device (headless) shows nothing. Sits on an object that stays active.
class NoSoundDeviceMark : public Behaviour {
 public:
  Ref<GameObject> mark;

  void Start() override;
  void Update() override;
};

}  // namespace vz
