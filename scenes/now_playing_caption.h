#pragma once

#include "platform/engine/behaviour.h"

namespace vz {

class SoundManager;
class Text;

// The caption over the playing title: "NOW PLAYING", or "PAUSED" while the track is paused. It
// sits on the now-playing strip, so it follows the player only while the strip is shown.
class NowPlayingCaption : public Behaviour {
 public:
  Ref<SoundManager> soundManager;
  Ref<Text> caption;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Refresh();
};

}  // namespace vz
