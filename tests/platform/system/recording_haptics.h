#pragma once

#include <string>
#include <vector>

#include "platform/engine/service.h"
#include "platform/system/haptics.h"

namespace vz::test {

// Notes each vibration ("vibrate" or "pop"); installed for as long as it lives.
class RecordingHaptics final : public Haptics {
 public:
  void Vibrate() override { calls.push_back("vibrate"); }
  void Pop() override { calls.push_back("pop"); }
  std::vector<std::string> calls;

 private:
  Service<Haptics>::Scope installed_{*this};
};

}  // namespace vz::test
