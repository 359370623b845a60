#include "platform/clock.h"

#include <time.h>

#include <cmath>
#include <thread>

#include "core/text.h"

namespace platform {

namespace {

// Civil date <-> day number (proleptic Gregorian), after H. Hinnant's algorithms.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

double SecondsOfDay(const DateTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second; }

std::string DateText(const DateTime& t) {
  return core::TwoDigits(t.month) + "-" + core::TwoDigits(t.day) + "-" + std::to_string(t.year);
}

std::string TimeText(const DateTime& t) {
  return core::TwoDigits(t.hour) + ":" + core::TwoDigits(t.minute) + ":" +
         core::TwoDigits(static_cast<int>(t.second));
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

DateTime RealClock::Now() {
  auto now = std::chrono::system_clock::now();
  double epoch_s = std::chrono::duration<double>(now.time_since_epoch()).count() + offset_s_;
  time_t whole = static_cast<time_t>(std::floor(epoch_s));
  struct tm local {};
  localtime_r(&whole, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec + (epoch_s - static_cast<double>(whole));
  return t;
}

double RealClock::Elapsed() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::SetTimeOfDay(int hour, int minute, int second) {
  DateTime now = Now();
  offset_s_ += (hour * 3600.0 + minute * 60.0 + second) - SecondsOfDay(now);
}

void RealClock::Pause(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

ManualClock::ManualClock(DateTime start) { Set(start); }

void ManualClock::Set(DateTime at) {
  day_number_ = DaysFromCivil(at.year, at.month, at.day);
  seconds_ = SecondsOfDay(at);
}

DateTime ManualClock::Now() {
  DateTime t;
  CivilFromDays(day_number_, t.year, t.month, t.day);
  double s = seconds_;
  t.hour = static_cast<int>(s / 3600);
  t.minute = static_cast<int>((s - t.hour * 3600) / 60);
  t.second = s - t.hour * 3600 - t.minute * 60;
  return t;
}

void ManualClock::SetTimeOfDay(int hour, int minute, int second) {
  seconds_ = hour * 3600.0 + minute * 60.0 + second;
}

void ManualClock::Pause(double seconds) {
  if (!(seconds > 0)) return;
  elapsed_ += seconds;
  seconds_ += seconds;
  while (seconds_ >= 86400) seconds_ -= 86400, ++day_number_;
}

}  // namespace platform
