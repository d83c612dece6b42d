#pragma once

#include <vector>

namespace vz {

class Camera;
class DrawList;

// The world behind the UI: each root object with an active Camera is a world, drawn before the
// canvases, the lowest camera depth first. Its objects draw nothing yet; the evade game's field
// brings its meshes here (DrawMesh, projected by the camera).
class WorldPass {
 public:
  void Build(DrawList& list);

  // The cameras of the loaded scenes' roots by depth, and in scene order within a depth.
  static std::vector<Camera*> Cameras();

 private:
  void DrawWorld(const Camera& camera, DrawList& list);
};

}  // namespace vz
