#pragma once

#include "platform/engine/date_time.h"

namespace vz {

// Frame timing of the current engine, read by components as the frame runs.
class Time {
 public:
  static float DeltaTime();          // game time of this frame (the fixed step inside FixedUpdate)
  static float UnscaledDeltaTime();  // real time of this frame
  static double GameTime();          // game time since start, at the start of this frame
  static double UnscaledTime();      // real time since start, at the start of this frame
  static float FixedDeltaTime();     // 0.02 s
  static float TimeScale();
  static void SetTimeScale(float scale);
  static long FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static int VSyncCount();
  static void SetVSyncCount(int count);
  // The device's local date and time now: the start date moved on by real time.
  static DateTime LocalNow();
};

}  // namespace vz
