#pragma once

#include <string>
#include <string_view>

namespace vz::backend {

// The secrets of the service: random tokens, their one-way hashes (all the database keeps), and a
// comparison whose time does not depend on where two texts differ.
class Credentials {
 public:
  // 32 random bytes from the operating system, as 64 lower-case hex digits.
  static std::string RandomToken();
  // SHA-256 of the text as 64 lower-case hex digits. Tokens and secrets are long random texts,
  // so a plain hash is as good as a slow one and keeps each request cheap.
  static std::string Hash(std::string_view text);
  // Equal texts, compared in time that depends only on their lengths.
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace vz::backend
