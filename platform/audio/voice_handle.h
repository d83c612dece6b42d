#pragma once

#include <cstdint>

namespace vz {

// Names one play of a clip on the audio system: which system, which voice slot, which play on
// that slot. A handle whose play has ended, been stopped or been cut off reads as stopped.
struct VoiceHandle {
  uint64_t system = 0;
  int slot = -1;
  uint32_t playId = 0;

  bool valid() const { return slot >= 0; }
};

}  // namespace vz
