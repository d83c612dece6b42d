#include "platform/engine/random.h"

#include "platform/engine/engine_state.h"

namespace vz {
namespace {
std::mt19937_64& Generator() { return Service<Engine>::Get()->state().random; }
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over a closed grid so that both ends can come out.
  constexpr std::uint64_t kSteps = (1u << 24);
  std::uint64_t step = Generator()() % (kSteps + 1);
  return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace vz
