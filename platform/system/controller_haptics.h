#pragma once

#include <memory>

#include "platform/system/haptics.h"

namespace vz {

// Haptics on the desktop: the rumble of the first connected game controller (SDL's game
// controllers), found again at each call, so one plugged in later rumbles too. Without a
// controller, or with one that cannot rumble, the calls do nothing.
class ControllerHaptics final : public Haptics {
 public:
  // Strengths of the two motors, 0 to 65535: the default vibration shakes both, a pop is a light
  // tick of the fast one.
  static constexpr unsigned kVibrateLow = 0xC000, kVibrateHigh = 0xFFFF;
  static constexpr unsigned kPopLow = 0, kPopHigh = 0x9000;

  ControllerHaptics();  // starts SDL's game controller subsystem for its lifetime
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void Vibrate() override;
  void Pop() override;
  bool HasController();

 private:
  void Rumble(unsigned low, unsigned high, int milliseconds);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
