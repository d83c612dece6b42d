/*
 * Derives the caption from pausedMusic on enabling and after each frame's updates, assigning the
 * text only when it differs.
 */
#include "scenes/now_playing_caption.h"

#include "audio/sound_manager.h"
#include "platform/ui/text.h"

namespace vz {

void NowPlayingCaption::OnEnable() { Refresh(); }

void NowPlayingCaption::LateUpdate() { Refresh(); }

void NowPlayingCaption::Refresh() {
  if (!soundManager || !caption) return;
  const char* text = soundManager->pausedMusic ? "PAUSED" : "NOW PLAYING";
  if (caption->text != text) caption->text = text;
}

}  // namespace vz
