/*
 * Exercises a bounded queue on one thread, for order and its full and empty answers, then between
 * two threads.
 */
#include "platform/audio/spsc_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace vz {
namespace {

TEST(SpscQueueTest, KeepsOrderAndRefusesWhenFull) {
  SpscQueue<int> queue(3);
  int out = 0;
  EXPECT_FALSE(queue.Pop(out));
  for (int round = 0; round < 3; ++round) {  // the indices wrap around the storage
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.Push(round * 10 + i));
    // The refused 99 must leave no trace: the pops below yield just the round's three items.
    EXPECT_FALSE(queue.Push(99));
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(queue.Pop(out));
      EXPECT_EQ(out, round * 10 + i);
    }
    EXPECT_TRUE(queue.Empty());
  }
}

TEST(SpscQueueTest, HandsEveryItemAcrossThreadsInOrder) {
  SpscQueue<long> queue(64);
  constexpr long kItems = 200000;
  std::thread producer([&] {
    // Only a successful Push advances i, so a full queue means retrying the same item, not losing
    // it.
    for (long i = 0; i < kItems;)
      if (queue.Push(i)) ++i;
  });
  long expected = 0, item = 0;
  bool inOrder = true;
  while (expected < kItems)
    if (queue.Pop(item)) inOrder = inOrder && item == expected++;
  producer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace vz
