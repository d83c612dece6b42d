#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {
// The knee: the identity up to the threshold, then a curve with the same slope there that
// approaches the ceiling and stays below it.
float Bend(float peak) {
  constexpr float kRoom = Limiter::kCeiling - Limiter::kThreshold;
  return Limiter::kThreshold + kRoom * (1.0f - std::exp(-(peak - Limiter::kThreshold) / kRoom));
}
}  // namespace

Limiter::Limiter(int sampleRate)
    : release_(static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * std::max(sampleRate, 1))))) {}

void Limiter::Process(float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float& left = stereo[i * 2];
    float& right = stereo[i * 2 + 1];
    // Decays to 0 through no denormals, which would slow the callback down in long silences.
    envelope_ = std::max(std::max(std::fabs(left), std::fabs(right)), envelope_ * release_);
    if (envelope_ <= kThreshold) {
      if (envelope_ < 1e-6f) envelope_ = 0;
      continue;
    }
    // |sample| <= envelope, so each side ends at or below Bend(envelope) < ceiling.
    const float g = Bend(envelope_) / envelope_;
    left = std::clamp(left * g, -kCeiling, kCeiling);
    right = std::clamp(right * g, -kCeiling, kCeiling);
  }
}

float Limiter::gain() const { return envelope_ <= kThreshold ? 1.0f : Bend(envelope_) / envelope_; }

}  // namespace vz
