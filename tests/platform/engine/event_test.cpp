/*
 * Checks that a listener removed during an Invoke still receives that call but not the next.
 */
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <vector>

namespace vz {
namespace {

TEST(Event, HandlersRunInOrderAndChangesApplyNextTime) {
  Event<int> event;
  std::vector<int> seen;
  int second = 0;
  event.AddListener([&](int v) {
    seen.push_back(v);
    // Captured by reference, since the id is assigned only below.
    event.RemoveListener(second);
  });
  second = event.AddListener([&](int v) { seen.push_back(v * 10); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
}

}  // namespace
}  // namespace vz
