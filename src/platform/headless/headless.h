#pragma once
// The headless backend: no window and no sound device. The screen lives in memory and is
// written out as PNG; tones go only to the tone log. With a manual clock it is the platform
// every test runs on.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "platform/clock.h"

namespace platform {

// The display refusals named in a text such as "9,8,43,page2" (graphics modes 9 and 8, the
// 43-row layout, the second page), for demonstrating the start-up fallbacks; false with a
// reason on an unknown word. main reads it from VORN_HEADLESS_REFUSE.
bool ParseRefusals(std::string_view text, core::Platform::Refusals& refusals, std::string& error);

class HeadlessPlatform : public core::Platform {
 public:
  HeadlessPlatform(std::filesystem::path program_dir, std::unique_ptr<Clock> clock);

  double Seconds() override;
  double Elapsed() override { return clock_->Elapsed(); }
  std::string DateText() override;
  std::string TimeText() override;
  void MonthAndYear(int& month, int& year) override;
  std::string UtcDateText() override;
  std::string UtcTimeText() override;
  void SetTimeOfDay(int hour, int minute, int second) override;
  void Pause(double seconds) override { clock_->Pause(seconds); }
  bool CloseRequested() override;

  Clock& GetClock() { return *clock_; }

 protected:
  bool RealTime() const override { return !manual_; }
  void WaitForInput(double max_seconds, std::span<const int> wake_handles) override;

 private:
  std::unique_ptr<Clock> clock_;
  bool manual_ = false;
};

}  // namespace platform
