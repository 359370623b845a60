#pragma once
// The two clocks behind Platform: the machine's, and a manual one for tests and scripted
// demonstrations, which jumps instead of sleeping so that a 2.3-second timer costs no time.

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
  virtual DateTime Now() = 0;
  virtual double Elapsed() = 0;
  virtual void SetTimeOfDay(int hour, int minute, int second) = 0;
  virtual void Pause(double seconds) = 0;
};

class RealClock : public Clock {
 public:
  RealClock();
  DateTime Now() override;
  double Elapsed() override;
  void SetTimeOfDay(int hour, int minute, int second) override;
  void Pause(double seconds) override;

 private:
  std::chrono::steady_clock::time_point start_;
  double offset_s_ = 0;  // setting the time of day moves our clock, not the machine's
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime start = {});
  DateTime Now() override;
  double Elapsed() override { return elapsed_; }
  void SetTimeOfDay(int hour, int minute, int second) override;
  void Pause(double seconds) override;
  void Set(DateTime at);

 private:
  long long day_number_ = 0;  // days since 1970-01-01
  double seconds_ = 0;        // within the day
  double elapsed_ = 0;
};

double SecondsOfDay(const DateTime& t);
std::string DateText(const DateTime& t);  // MM-DD-YYYY
std::string TimeText(const DateTime& t);  // HH:MM:SS

}  // namespace platform
