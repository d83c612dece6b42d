/*
 * Converts calendar fields to and from seconds and text. The arithmetic knows no time zone and
 * gives each day 86400 seconds, so ToSeconds and FromSeconds undo each other for real dates. Only
 * LocalNow asks the system for the zone's time.
 */
#include "platform/engine/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vz {

std::int64_t DateTime::ToSeconds() const {
  using namespace std::chrono;
  sys_days days = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
  using namespace std::chrono;
  // Rounds the day down, also before 1970: -1 gives day -1 and a rest of 86399, which is
  // 1969-12-31 23:59:59. Plain division would give day 0 and a negative time.
  std::int64_t dayNumber = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  std::int64_t rest = seconds - dayNumber * 86400;
  year_month_day ymd{sys_days{days{dayNumber}}};
  DateTime dt;
  dt.year = static_cast<int>(ymd.year());
  dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  dt.hour = static_cast<int>(rest / 3600);
  dt.minute = static_cast<int>(rest / 60 % 60);
  dt.second = static_cast<int>(rest % 60);
  return dt;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  DateTime dt;
  std::string s(text);
  int consumed = 0;
  // %n stores how many characters were read and is not counted in the 5. Comparing it with the
  // length refuses trailing text: "2024-05-01T10:30Z" stops at 16 of 17.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.minute,
                  &consumed) == 5 &&
      consumed == static_cast<int>(s.size())) {
  } else if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &dt.year, &dt.month, &dt.day, &consumed) == 3 &&
             consumed == static_cast<int>(s.size())) {
    dt.hour = dt.minute = 0;
  } else {
    return std::nullopt;
  }
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year{dt.year}, std::chrono::month{static_cast<unsigned>(dt.month)},
                     std::chrono::day{static_cast<unsigned>(dt.day)}};
  // The lower limits matter because %2d also reads "-1". The calendar check refuses dates such as
  // 2023-02-29.
  if (!ymd.ok() || dt.hour < 0 || dt.hour > 23 || dt.minute < 0 || dt.minute > 59) return std::nullopt;
  return dt;
}

DateTime DateTime::LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTime::ToString() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buffer;
}

}  // namespace vz
