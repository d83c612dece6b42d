#pragma once

namespace vz {

// The vibrations a game gives: the device's default one (a hit, a win) and a short "pop" (a
// pickup). Installed as Service<Haptics>; without one, or without a device that vibrates, nothing
// happens and nothing is said.
class Haptics {
 public:
  static constexpr int kDefaultMilliseconds = 400;
  static constexpr int kPopMilliseconds = 15;

  virtual ~Haptics() = default;
  virtual void Vibrate() = 0;
  virtual void Pop() = 0;
};

}  // namespace vz
