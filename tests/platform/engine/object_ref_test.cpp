/*
 * Checks that refs to an object and to its component hold until the end of the frame in which the
 * object is destroyed, and read false from then on.
 */
#include "platform/engine/object_ref.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyed) {
  test::TestEngine t;
  Ref<GameObject> ref;
  Ref<Behaviour> component;
  t.Load([&](Scene& s) {
    auto& o = s.CreateObject("o");
    ref = &o;
    component = &o.AddComponent<Behaviour>();
  });
  ASSERT_TRUE(ref);
  Destroy(*ref);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  t.Frame();
  EXPECT_FALSE(ref);
  // Only the object was destroyed by name; its component goes with it.
  EXPECT_FALSE(component);
}

}  // namespace
}  // namespace vz
