#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/matrix4x4.h"
#include "platform/render/draw_list.h"

namespace vz {

class Camera;
class GameObject;
class MeshRenderer;
class Scene;
class SpriteRenderer;
struct Sprite;

// The worlds behind the UI: each root object with an active Camera shows its scene's world, drawn
// before the canvases, the lowest camera depth first. Every active MeshRenderer and SpriteRenderer
// of the world becomes triangles on the canvas: what lies outside the view is left out, faces
// turned away are dropped, meshes are flat-shaded by the scene's light, and what crosses the near
// plane is cut there. All triangles of a world are then sorted, by layer and then farthest first,
// and handed over as DrawMesh runs of one texture each. The pass keeps its buffers from frame to
// frame.
class WorldPass {
 public:
  void Build(DrawList& list);

  // The cameras of the loaded scenes' roots by depth, and in scene order within a depth.
  static std::vector<Camera*> Cameras();

  // Triangles of the last world drawn, for the benchmarks.
  std::size_t TriangleCount() const { return triangles_.size(); }

 private:
  struct Triangle {
    MeshVertex corners[3];
    const Sprite* texture = nullptr;
    int layer = 0;
    float depthSum = 0;
  };
  struct View {
    Matrix4x4 worldToView;
    float focal = 1, nearClip = 0.3f, farClip = 1000;
    float tanHalfWidth = 1, tanHalfHeight = 1;
    Vec3 lightDirection;  // in view axes, where the light travels
    float ambient = 0.4f, intensity = 1;
  };

  void DrawWorld(const Camera& camera, DrawList& list);
  void Collect(const GameObject& object, const Matrix4x4& parent, const View& view);
  void AddMesh(const MeshRenderer& renderer, const Matrix4x4& placement, const View& view);
  void AddSprite(const SpriteRenderer& renderer, const Matrix4x4& placement, const View& view);
  // A triangle in view space with its corners' colours and texture coordinates, cut at the near plane.
  void AddViewTriangle(const Vec3 (&at)[3], const Color (&colors)[3], const Vec2 (&uv)[3], const Sprite* texture,
                       int layer, const View& view);
  bool OutsideView(Vec3 centre, float radius, const View& view) const;

  std::vector<Triangle> triangles_;
  std::vector<std::uint32_t> order_;
  std::vector<Vec3> viewVertices_;
};

}  // namespace vz
