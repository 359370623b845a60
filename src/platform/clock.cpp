/*
 * Turns an instant, kept as UTC seconds since 1970, into civil date and time, and runs a real and
 * a manual clock on that basis. The real clock adds its own offset to the system time, while the
 * manual one holds the instant itself and moves only when told. Both convert through CivilTimes,
 * which reuses the last whole second's result. Elapsed time is counted apart from the civil time,
 * so setting the time of day leaves it alone.
 */
#include "platform/clock.h"

#include <time.h>

#include <cmath>
#include <thread>

#include "core/text.h"

namespace platform {

namespace {

DateTime FromTm(const struct tm& t, double fraction) {
  DateTime d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec + fraction;
  return d;
}

}  // namespace

double EpochSeconds(const DateTime& utc) {
  using namespace std::chrono;
  sys_days day{year{utc.year} / month{static_cast<unsigned>(utc.month)} /
               std::chrono::day{static_cast<unsigned>(utc.day)}};
  return static_cast<double>(day.time_since_epoch().count()) * 86400 + SecondsOfDay(utc);
}

DateTime UtcAt(double epoch_s) {
  // Floor rather than truncation keeps the fraction from going negative before 1970: -0.25 splits
  // into second -1 and 0.75, giving 23:59:59.75.
  double whole = std::floor(epoch_s);
  time_t t = static_cast<time_t>(whole);
  struct tm utc {};
  gmtime_r(&t, &utc);
  return FromTm(utc, epoch_s - whole);
}

DateTime LocalAt(double epoch_s) {
  double whole = std::floor(epoch_s);
  time_t t = static_cast<time_t>(whole);
  struct tm local {};
  localtime_r(&t, &local);
  return FromTm(local, epoch_s - whole);
}

DateTime CivilTimes::Local(double epoch_s) { return At(local_, epoch_s, true); }
DateTime CivilTimes::Utc(double epoch_s) { return At(utc_, epoch_s, false); }

DateTime CivilTimes::At(Held& held, double epoch_s, bool local) {
  double whole = std::floor(epoch_s);
  // Instants before 1970 (or not finite) are never held: they are worked out each time.
  if (!(whole >= 0 && whole < 1e15)) return local ? LocalAt(epoch_s) : UtcAt(epoch_s);
  auto second = static_cast<long long>(whole);
  if (held.second != second) {
    // Converted from the whole second, so the held time has no fraction; each call adds its own to
    // a copy below.
    held.at = local ? LocalAt(whole) : UtcAt(whole);
    held.second = second;
  }
  DateTime d = held.at;
  d.second += epoch_s - whole;
  return d;
}

double SecondsOfDay(const DateTime& t) { return t.hour * 3600.0 + t.minute * 60.0 + t.second; }

std::string DateText(const DateTime& t) {
  return core::TwoDigits(t.month) + "-" + core::TwoDigits(t.day) + "-" + std::to_string(t.year);
}

std::string TimeText(const DateTime& t) {
  // The seconds are cut, not rounded, so 59.9 gives 59 and never 60.
  return core::TwoDigits(t.hour) + ":" + core::TwoDigits(t.minute) + ":" +
         core::TwoDigits(static_cast<int>(t.second));
}

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

namespace {

double SystemEpochSeconds() {
  auto now = std::chrono::system_clock::now();
  return std::chrono::duration<double>(now.time_since_epoch()).count();
}

}  // namespace

DateTime RealClock::Now() { return civil_.Local(SystemEpochSeconds() + offset_s_); }
DateTime RealClock::UtcNow() { return civil_.Utc(SystemEpochSeconds() + offset_s_); }

double RealClock::Elapsed() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::SetTimeOfDay(int hour, int minute, int second) {
  DateTime now = Now();
  // Shifts by the difference within the current local day: setting 00:10:00 at 23:50:00 goes back
  // 85200 seconds rather than on to tomorrow. UtcNow shifts equally.
  offset_s_ += (hour * 3600.0 + minute * 60.0 + second) - SecondsOfDay(now);
}

void RealClock::Pause(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

ManualClock::ManualClock(DateTime start) { Set(start); }

void ManualClock::Set(DateTime at) { epoch_s_ = EpochSeconds(at); }

DateTime ManualClock::Now() { return civil_.Local(epoch_s_); }
DateTime ManualClock::UtcNow() { return civil_.Utc(epoch_s_); }

void ManualClock::SetTimeOfDay(int hour, int minute, int second) {
  epoch_s_ += (hour * 3600.0 + minute * 60.0 + second) - SecondsOfDay(Now());
}

void ManualClock::Pause(double seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (!(seconds > 0)) return;
  elapsed_ += seconds;
  epoch_s_ += seconds;
}

}  // namespace platform
