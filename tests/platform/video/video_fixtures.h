#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vz::test {

inline std::filesystem::path VideoFixture(const std::string& name) {
  return std::filesystem::path(VZ_TEST_DIR) / "fixtures" / name;
}

// Channels of an ARGB pixel, as the decoders write them.
struct Argb {
  int a, r, g, b;
  explicit Argb(std::uint32_t p)
      : a(static_cast<int>(p >> 24)), r(static_cast<int>(p >> 16 & 0xFF)), g(static_cast<int>(p >> 8 & 0xFF)),
        b(static_cast<int>(p & 0xFF)) {}
  // Video colours pass through YUV, so they land near, not on, what was encoded.
  bool Near(int wantR, int wantG, int wantB, int tolerance = 24) const {
    return std::abs(r - wantR) <= tolerance && std::abs(g - wantG) <= tolerance && std::abs(b - wantB) <= tolerance;
  }
};

}  // namespace vz::test
