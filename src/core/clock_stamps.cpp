#include "core/clock_stamps.h"

#include <string>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"

namespace core {

namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  switch (month) {
    case 2: return LeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

}  // namespace

void ClockStamps(Program& p) {
  auto& s = p.core;
  std::string date = p.platform.DateText();  // MM-DD-YYYY
  std::string time = p.platform.TimeText();  // HH:MM:SS
  int month = static_cast<int>(Val(Mid(date, 1, 2)));
  int day = static_cast<int>(Val(Mid(date, 4, 2)));
  int year = static_cast<int>(Val(Mid(date, 7, 4)));
  int hour = static_cast<int>(Val(Mid(time, 1, 2)));
  std::string minute = TwoDigits(static_cast<int>(Val(Mid(time, 4, 2))));
  s.LocalStamp = TwoDigits(day) + TwoDigits(hour) + minute;
  if (!IsOn(p.config.ClockIsZulu)) {
    hour -= p.config.TimeZone;
    while (hour < 0) {
      hour += 24;
      if (--day < 1) {
        month = month == 1 ? 12 : month - 1;
        if (month == 12) year -= 1;
        day = DaysInMonth(month, year);
      }
    }
    while (hour >= 24) {
      hour -= 24;
      if (++day > DaysInMonth(month, year)) {
        day = 1;
        month = month == 12 ? 1 : month + 1;
        if (month == 1) year += 1;
      }
    }
  }
  s.ZuluStamp = TwoDigits(day) + TwoDigits(hour) + minute + "z";
}

}  // namespace core
