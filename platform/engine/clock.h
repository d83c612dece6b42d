#pragma once

#include <chrono>

namespace vz {

// The source of real time. The app uses the steady clock; tests and headless runs a manual one,
// so a 10-second timer is tested by advancing 10 seconds, never by sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds from an arbitrary origin
};

class SteadyClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace vz
