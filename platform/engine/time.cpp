/*
 * Answers timing questions from the installed engine's shared state, which must exist before any
 * call. Most functions read or write one field directly; LocalNow instead works out the date from
 * the clock at the moment of the call.
 */
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_state.h"

namespace vz {
namespace {
Engine::State& S() { return Service<Engine>::Get()->state(); }
}  // namespace


float Time::DeltaTime() { return S().inFixedStep ? kFixedStep : S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
double Time::GameTime() { return S().gameTime; }
double Time::UnscaledTime() { return S().unscaledTime; }
float Time::FixedDeltaTime() { return kFixedStep; }
float Time::TimeScale() { return S().timeScale; }
// Negative scales are raised to 0, so -2 is stored as 0.
void Time::SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
long Time::FrameCount() { return S().frameCount; }
int Time::TargetFrameRate() { return S().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { S().targetFrameRate = framesPerSecond; }
int Time::VSyncCount() { return S().vSyncCount; }
void Time::SetVSyncCount(int count) { S().vSyncCount = count; }
DateTime Time::LocalNow() {
  // Only whole elapsed seconds count: 59.5 adds 59, while 59.9999999 passes 60 with the allowance
  // and adds 60.
  auto& s = S();
  // The small allowance keeps sums of frame times such as 60 x 1/60 from falling a second short.
  auto elapsed = static_cast<std::int64_t>(std::floor(s.clock->Now() - s.dateOrigin + 1e-6));
  return DateTime::FromSeconds(s.startDate.ToSeconds() + elapsed);
}

}  // namespace vz
