#pragma once

#include <cstdint>

namespace vz {

// A fingerprint of what the UI would draw now: rectangles, colours, pictures, texts and clips of
// every drawn graphic. Two equal fingerprints mean the same picture on screen, so an idle window
// can skip drawing and presenting a frame that would look the same.
std::uint64_t FrameSignature();

}  // namespace vz
