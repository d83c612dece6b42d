#include "scenes/whole_unit_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Parents a part-height apart that have drifted alike, each as a float holds it at its height
// (a hair off at the larger ones): their children step at whole units on the same frame, halves
// included, or a moving backdrop would be redrawn once per part.
TEST(WholeUnitPlacement, ChildrenOfParentsThatMovedAlikeLieAtTheSameWholeUnit) {
  const float drifts[] = {-0.5f, -0.49f, -0.51f, -1.5f, 0.5f, -2.25f, -7.75f};
  for (float drift : drifts) {
    SCOPED_TRACE(drift);
    test::TestEngine t;
    std::vector<GameObject*> children;
    t.Load([&](Scene& s) {
      for (float start : {0.0f, 1920.0f, 3840.0f}) {
        GameObject& parent = s.CreateObject("part");
        parent.transform.position = {start + drift, start + drift, 0};
        GameObject& child = parent.AddChild("bubbles");
        child.AddComponent<WholeUnitPlacement>();
        children.push_back(&child);
      }
    });
    t.Frame();
    auto drawnAt = [](const GameObject& child, float start) {
      const Vec3& parent = child.parent()->transform.position;
      return Vec3{parent.x + child.transform.position.x - start, parent.y + child.transform.position.y - start, 0};
    };
    const Vec3 first = drawnAt(*children[0], 0);
    EXPECT_FLOAT_EQ(first.y, static_cast<float>(static_cast<int>(first.y))) << "at a whole unit";
    EXPECT_FLOAT_EQ(drawnAt(*children[1], 1920).y, first.y);
    EXPECT_FLOAT_EQ(drawnAt(*children[2], 3840).y, first.y);
    EXPECT_FLOAT_EQ(drawnAt(*children[2], 3840).x, first.x);
  }
}

}  // namespace
}  // namespace vz
