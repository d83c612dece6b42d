/*
 * Checks that Scene finds objects by name or by a slash-separated path, using a tree in which two
 * objects are both named epic.
 */
#include "platform/engine/scene.h"

#include <gtest/gtest.h>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(Scene, FindsObjectsByPathOfAncestors) {
  test::TestEngine t;
  Scene& s = t.Load([](Scene& scene) {
    auto& canvas = scene.CreateObject("canvas");
    canvas.AddChild("catchphrases").AddChild("list").AddChild("epic");
    canvas.AddChild("reactions").AddChild("epic");
  });
  EXPECT_EQ(s.FindAll("epic").size(), 2u);
  EXPECT_EQ(s.Find("epic"), nullptr) << "ambiguous";
  // A path may skip levels: list lies between catchphrases and epic, yet the path still picks out
  // one object.
  ASSERT_NE(s.Find("catchphrases/epic"), nullptr);
  EXPECT_EQ(s.Find("catchphrases/epic")->Path(), "canvas/catchphrases/list/epic");
  EXPECT_NE(s.Find("canvas/reactions/epic"), nullptr);
  EXPECT_EQ(s.Find("reactions/catchphrases/epic"), nullptr) << "ancestors in order";
  EXPECT_EQ(s.Find("missing"), nullptr);
}

}  // namespace
}  // namespace vz
