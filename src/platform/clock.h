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
};

// Seconds since the epoch of a UTC civil time, and the civil times of an instant.
double EpochSeconds(const DateTime& utc);
DateTime UtcAt(double epoch_s);
DateTime LocalAt(double epoch_s);

double SecondsOfDay(const DateTime& t);
std::string DateText(const DateTime& t);  // MM-DD-YYYY
std::string TimeText(const DateTime& t);  // HH:MM:SS

}  // namespace platform
