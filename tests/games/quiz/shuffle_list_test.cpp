/*
 * Holds the list shuffle to three promises: a fresh permutation that leaves the input as it was,
 * orders that repeat from a seed, and an even spread over the possible orders. Tests build a
 * TestEngine first and seed Random before they compare or count orders, so the outcomes do not
 * change from run to run.
 */
#include "games/quiz/shuffle_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/support/test_engine.h"

namespace vz {
namespace {

TEST(ShuffleList, GivesANewListOfTheSameItemsAndLeavesTheInputAlone) {
  test::TestEngine t;
  const std::vector<std::string> input = {"a", "b", "c", "d", "e", "f", "g", "h"};
  const std::vector<std::string> copy = input;
  std::vector<std::string> shuffled = ShuffleList::ShuffleListItems(input);
  EXPECT_EQ(input, copy);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), input.begin(), input.end()));
  EXPECT_TRUE(ShuffleList::ShuffleListItems(std::vector<int>{}).empty());
}

// The engine's generator: a seed repeats the orders, and two lists shuffled in the same frame
// (the clock has not moved) get orders of their own.
TEST(ShuffleList, TheSeedRepeatsTheOrdersAndTwoShufflesInOneFrameDiffer) {
  test::TestEngine t;
  const std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8};
  auto run = [&](std::uint64_t seed) {
    Random::InitState(seed);
    return std::make_pair(ShuffleList::ShuffleListItems(input), ShuffleList::ShuffleListItems(input));
  };
  auto [first, second] = run(9);
  EXPECT_NE(first, second);
  auto again = run(9);
  EXPECT_EQ(again.first, first);
  EXPECT_EQ(again.second, second);
  EXPECT_NE(run(10).first, first);
}

TEST(ShuffleList, EveryOrderComesEquallyOften) {
  test::TestEngine t;
  Random::InitState(3);
  std::map<std::vector<int>, int> orders;
  constexpr int kShuffles = 60000;
  // Three items have 6 orders, so each should come about 10000 times. The allowed 500 either way
  // is over five standard deviations (about 91), which an even shuffle practically stays within.
  for (int i = 0; i < kShuffles; ++i) ++orders[ShuffleList::ShuffleListItems(std::vector<int>{1, 2, 3})];
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, times] : orders) EXPECT_NEAR(times, kShuffles / 6, kShuffles / 6 * 0.05);
}

}  // namespace
}  // namespace vz
