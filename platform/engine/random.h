#pragma once

#include <cstdint>

namespace vz {

// The seedable generator of the running engine (each engine has its own, seeded alike), so runs
// and tests are repeatable.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Integers from min up to but excluding max; returns min when the range is empty.
  static int Range(int min, int max);
  // Floats from min to max, both ends included.
  static float Range(float min, float max);
  static float Value();  // 0 to 1, both included
};

}  // namespace vz
