#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vz {
namespace {

constexpr int kRate = 44100;

// Interleaved stereo of `frames` frames, each side f(frame).
template <class L, class R>
std::vector<float> Stereo(int frames, L left, R right) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    out[i * 2] = left(i);
    out[i * 2 + 1] = right(i);
  }
  return out;
}

float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float peak = 0;
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

TEST(LimiterTest, WhatStaysBelowMinusOneDecibelPassesSampleForSample) {
  uint32_t seed = 7;
  auto noise = [&](int) {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1) * Limiter::kThreshold;
  };
  auto tone = [](int i) { return Limiter::kThreshold * static_cast<float>(std::sin(i * 0.01)); };
  for (auto input : {Stereo(kRate, noise, noise), Stereo(kRate, tone, tone)}) {
    auto output = input;
    Limiter limiter(kRate);
    limiter.Process(output.data(), kRate);
    EXPECT_EQ(output, input);
    EXPECT_EQ(limiter.gain(), 1.0f);
  }
}

TEST(LimiterTest, LoudSumsNeverReachFullScale) {
  struct Case {
    const char* name;
    float (*left)(int);
    float (*right)(int);
  };
  const Case cases[] = {
      {"two tones at full scale, summed", [](int i) { return static_cast<float>(std::sin(i * 0.03) + std::sin(i * 0.05)); },
       [](int i) { return static_cast<float>(std::sin(i * 0.04) + std::cos(i * 0.07)); }},
      {"a lone spike far over", [](int i) { return i == 1000 ? 8.0f : 0.1f; }, [](int) { return 0.1f; }},
      {"full scale square, one side", [](int i) { return (i / 50) % 2 ? 1.0f : -1.0f; }, [](int) { return 0.0f; }},
      {"a sudden loud start", [](int i) { return i < 20000 ? 0.0f : 1.5f * static_cast<float>(std::sin(i * 0.2)); },
       [](int i) { return i < 20000 ? 0.0f : -1.5f * static_cast<float>(std::sin(i * 0.2)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto samples = Stereo(kRate, c.left, c.right);
    Limiter limiter(kRate);
    // In device-sized buffers, as the mixer hands them over.
    for (int done = 0; done < kRate; done += 256) limiter.Process(samples.data() + done * 2, std::min(256, kRate - done));
    EXPECT_LT(Peak(samples), 1.0f);
    EXPECT_LE(Peak(samples), Limiter::kCeiling);
  }
}

TEST(LimiterTest, BothSidesTakeOneGainAndItComesBackSmoothlyAfterTheLoudPart) {
  // Half a second of a loud left side over a quiet right one, then both quiet.
  const int loud = kRate / 2;
  auto samples = Stereo(
      kRate, [&](int i) { return i < loud ? 1.4f * static_cast<float>(std::sin(i * 0.05)) : 0.5f; },
      [](int) { return 0.25f; });
  Limiter limiter(kRate);
  limiter.Process(samples.data(), kRate);

  // Where the left is held down, the right goes down by the same ratio.
  for (int i = loud / 2; i < loud; i += 97) {
    SCOPED_TRACE(i);
    ASSERT_LT(samples[i * 2 + 1], 0.25f);
    ASSERT_GT(samples[i * 2 + 1], 0.25f * 0.6f);
  }
  // The gain rises back step by step, never jumping, and within a fifth of a second is 1 again.
  float previous = samples[loud * 2 + 1];
  for (int i = loud; i < loud + kRate / 5; ++i) {
    ASSERT_GE(samples[i * 2 + 1], previous - 1e-6f) << i;
    ASSERT_LT(samples[i * 2 + 1] - previous, 0.25f * 0.001f) << i;
    previous = samples[i * 2 + 1];
  }
  EXPECT_EQ(samples[(loud + kRate / 5) * 2], 0.5f);
  EXPECT_EQ(samples[(loud + kRate / 5) * 2 + 1], 0.25f);
  EXPECT_EQ(limiter.gain(), 1.0f);
}

}  // namespace
}  // namespace vz
