#include "core/clock_stamps.h"

#include <chrono>
#include <cmath>
#include <string>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"

namespace core {

int DaysInMonth(int month, int year) {
  using namespace std::chrono;
  if (month < 1 || month > 12) return 31;
  auto last =
      year_month_day_last{std::chrono::year{year} /
                          std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

namespace {

// "DDHHMM" from "MM-DD-YYYY" and "HH:MM:SS".
std::string Stamp(const std::string& date, const std::string& time) {
  return Mid(date, 4, 2) + Mid(time, 1, 2) + Mid(time, 4, 2);
}

}  // namespace

void ClockStamps(Program& p) {
  auto& s = p.core;
  // The stamps come from the system's clock, which knows UTC and the local zone with its
  // summer time; TimeZone and ClockIsZulu stay in the configuration for the first-run defaults.
  s.LocalStamp = Stamp(p.platform.DateText(), p.platform.TimeText());
  s.ZuluStamp = Stamp(p.platform.UtcDateText(), p.platform.UtcTimeText()) + "z";
}

int SystemUtcOffsetHours(Program& p) {
  using namespace std::chrono;
  auto minutes_of = [](const std::string& date, const std::string& time) {
    auto y = static_cast<int>(Val(Mid(date, 7, 4)));
    auto m = static_cast<unsigned>(Val(Mid(date, 1, 2)));
    auto d = static_cast<unsigned>(Val(Mid(date, 4, 2)));
    sys_days day{year{y} / month{m} / std::chrono::day{d}};
    return static_cast<double>(day.time_since_epoch().count()) * 1440 + Val(Mid(time, 1, 2)) * 60 +
           Val(Mid(time, 4, 2));
  };
  double local = minutes_of(p.platform.DateText(), p.platform.TimeText());
  double utc = minutes_of(p.platform.UtcDateText(), p.platform.UtcTimeText());
  return static_cast<int>(std::lround((local - utc) / 60));
}

}  // namespace core
