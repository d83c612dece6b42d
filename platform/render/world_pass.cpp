#include "platform/render/world_pass.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

namespace vz {

void WorldPass::Build(DrawList& list) {
  for (Camera* camera : Cameras()) DrawWorld(*camera, list);
}

void WorldPass::DrawWorld(const Camera&, DrawList&) {}

std::vector<Camera*> WorldPass::Cameras() {
  std::vector<Camera*> cameras;
  Engine* engine = Service<Engine>::Get();
  if (!engine) return cameras;
  for (Scene* scene : engine->LoadedScenes())
    for (const auto& root : scene->roots())
      if (auto* camera = root->GetComponent<Camera>(); camera && camera->isActiveAndEnabled()) cameras.push_back(camera);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

}  // namespace vz
