#pragma once

namespace vz {

// The master bus's limiter: sums of overlapping sounds never reach full scale, and anything that
// stays below -1 dBFS passes untouched, sample for sample. It follows the stereo peak with an
// instant attack and a smooth release, and above -1 dBFS it bends that peak on a soft knee
// towards -0.3 dBFS, which it never reaches; the gain that bend asks for applies to both sides,
// so the stereo image holds. Nothing is delayed: a tap is as soon as without it.
class Limiter {
 public:
  static constexpr float kThreshold = 0.891251f;  // -1 dBFS
  static constexpr float kCeiling = 0.965936f;    // -0.3 dBFS
  static constexpr double kReleaseSeconds = 0.08;

  explicit Limiter(int sampleRate);

  // Interleaved stereo, in place.
  void Process(float* stereo, int frames);
  // The gain of the last frame, 1 when nothing is being limited.
  float gain() const;

 private:
  float release_;       // the envelope's fall per frame
  float envelope_ = 0;  // the peak followed, never below the frame's own
};

}  // namespace vz
