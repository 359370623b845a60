#pragma once
// The two clocks behind Platform: the machine's, and a manual one for tests and scripted
// demonstrations, which jumps instead of sleeping so that a 2.3-second timer costs no time.
// Both keep one instant (UTC); local time comes from the system's time zone (TZ), with its
// summer time, as every Linux program reads it.

#include <chrono>
#include <string>

namespace platform {

struct DateTime {
  int year = 2026, month = 12, day = 22;
  int hour = 12, minute = 0;
  double second = 0;
};

// The civil times of the last whole second asked for: a busy channel reads the clock for
// nearly every line, and a time-zone conversion costs more than decoding the line.
class CivilTimes {
 public:
  DateTime Local(double epoch_s);
  DateTime Utc(double epoch_s);

 private:
  struct Held {
    long long second = -1;  // the whole second `at` was worked out for; -1 none yet
    DateTime at;
  };
  static DateTime At(Held& held, double epoch_s, bool local);
  Held local_, utc_;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Local civil time.
  virtual DateTime Now() = 0;
  virtual DateTime UtcNow() = 0;
  virtual double Elapsed() = 0;
  virtual void SetTimeOfDay(int hour, int minute, int second) = 0;
  virtual void Pause(double seconds) = 0;
};

class RealClock : public Clock {
 public:
  RealClock();
  DateTime Now() override;
  DateTime UtcNow() override;
  double Elapsed() override;
  void SetTimeOfDay(int hour, int minute, int second) override;
  void Pause(double seconds) override;

 private:
  std::chrono::steady_clock::time_point start_;
  double offset_s_ = 0;  // setting the time of day moves our clock, not the machine's
  CivilTimes civil_;
};

class ManualClock : public Clock {
 public:
  // `start` is UTC.
  explicit ManualClock(DateTime start = {});
  DateTime Now() override;
  DateTime UtcNow() override;
  double Elapsed() override { return elapsed_; }
  void SetTimeOfDay(int hour, int minute, int second) override;
  void Pause(double seconds) override;
  // Sets the instant, given in UTC.
  void Set(DateTime at);

 private:
  double epoch_s_ = 0;  // seconds since 1970-01-01 00:00 UTC
  double elapsed_ = 0;
  CivilTimes civil_;
};

// Seconds since the epoch of a UTC civil time, and the civil times of an instant.
double EpochSeconds(const DateTime& utc);
DateTime UtcAt(double epoch_s);
DateTime LocalAt(double epoch_s);

double SecondsOfDay(const DateTime& t);
std::string DateText(const DateTime& t);  // MM-DD-YYYY
std::string TimeText(const DateTime& t);  // HH:MM:SS

}  // namespace platform
