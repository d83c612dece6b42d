#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

// A local calendar date and time of day, as the device shows it.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00 of the same (local) calendar; used to move a date on.
  std::int64_t ToSeconds() const;
  static DateTime FromSeconds(std::int64_t seconds);
  // "YYYY-MM-DDTHH:MM" or "YYYY-MM-DD"; nothing when malformed or not a real date.
  static std::optional<DateTime> Parse(std::string_view text);
  // The machine's local time now.
  static DateTime LocalNow();
  std::string ToString() const;  // "YYYY-MM-DDTHH:MM:SS"
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace vz
