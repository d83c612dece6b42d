#include "platform/render/world_pass.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(WorldPass, TheActiveCamerasOfTheRootsComeByDepthAndNothingOfAWorldDrawsYet) {
  test::TestEngine t;
  Camera *far = nullptr, *near = nullptr, *off = nullptr, *nested = nullptr;
  t.Load([&](Scene& scene) {
    far = &scene.CreateObject("far").AddComponent<Camera>();
    far->depth = 2;
    near = &scene.CreateObject("near").AddComponent<Camera>();
    near->depth = -1;
    off = &scene.CreateObject("off").AddComponent<Camera>();
    off->enabled = false;
    nested = &scene.CreateObject("holder").AddChild("nested").AddComponent<Camera>();
  });
  GameObject& kept = SceneManager::GetActiveScene()->CreateObject("kept");
  Camera& keptCamera = kept.AddComponent<Camera>();
  SceneManager::DontDestroyOnLoad(kept);
  EXPECT_EQ(WorldPass::Cameras(), (std::vector<Camera*>{near, &keptCamera, far}))
      << "a disabled camera and one below a root make no world";
  far->gameObject().SetActive(false);
  EXPECT_EQ(WorldPass::Cameras(), (std::vector<Camera*>{near, &keptCamera}));

  DrawList list;
  WorldPass().Build(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vz
