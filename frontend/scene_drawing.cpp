/*
 * Refills one reused list, running the world pass before the UI pass.
 */
#include "frontend/scene_drawing.h"

namespace vz {

const DrawList& SceneDrawing::Build() {
  list_.Clear();
  world_.Build(list_);
  ui_.Build(list_);
  return list_;
}

}  // namespace vz
