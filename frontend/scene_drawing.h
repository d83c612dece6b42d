#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/world_pass.h"
#include "platform/ui/ui_pass.h"

namespace vz {

// What the loaded scenes draw this frame, as one list for a backend: the worlds behind, then the
// UI's canvases. It keeps what its passes reuse from frame to frame (the labels' wrapped lines).
class SceneDrawing {
 public:
  // This frame's list, valid until the scene changes or the next Build.
  const DrawList& Build();

 private:
  DrawList list_;
  WorldPass world_;
  UiPass ui_;
};

}  // namespace vz
