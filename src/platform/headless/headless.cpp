/*
 * Runs the platform without a window, taking time from whichever clock it is given. The time and
 * date methods format or split that clock's reading, while waits go either to the clock itself or
 * to a wait on the caller's handles. ParseRefusals stands apart from the class and only fills in
 * the refusal flags.
 */
#include "platform/headless/headless.h"

#include <algorithm>

#include "core/files.h"
#include "platform/instance.h"
#include "platform/wait.h"

namespace platform {

// Flags are only ever set here, so those from words before an unknown one stay set when it returns
// false.
bool ParseRefusals(std::string_view text, core::Platform::Refusals& refusals, std::string& error) {
  std::string word;
  auto take = [&]() {
    // Empty words pass, so "9, 8" and a trailing comma are accepted.
    if (word.empty()) return true;
    if (word == "9") {
      refusals.mode9 = true;
    } else if (word == "8") {
      refusals.mode8 = true;
    } else if (word == "43") {
      refusals.rows43 = true;
    } else if (word == "page2") {
      refusals.second_page = true;
    } else {
      error = "unknown display refusal '" + word + "' (9, 8, 43 or page2)";
      return false;
    }
    word.clear();
    return true;
  };
  for (char c : text) {
    if (c == ',' || c == ' ') {
      if (!take()) return false;
    } else {
      word += c;
    }
  }
  // The last word has no separator after it and is judged here.
  return take();
}

// clock_ is declared before manual_, so the cast looks at the clock already moved in.
HeadlessPlatform::HeadlessPlatform(std::filesystem::path program_dir, std::unique_ptr<Clock> clock)
    : core::Platform(std::make_unique<core::Files>(std::move(program_dir))),
      clock_(std::move(clock)),
      manual_(dynamic_cast<ManualClock*>(clock_.get()) != nullptr) {}

double HeadlessPlatform::Seconds() { return SecondsOfDay(clock_->Now()); }
std::string HeadlessPlatform::DateText() { return platform::DateText(clock_->Now()); }
std::string HeadlessPlatform::TimeText() { return platform::TimeText(clock_->Now()); }
void HeadlessPlatform::MonthAndYear(int& month, int& year) {
  // One reading serves both values, so they agree even when the year turns.
  const DateTime now = clock_->Now();
  month = now.month, year = now.year;
}
bool HeadlessPlatform::CloseRequested() { return StopSignalled(); }

std::string HeadlessPlatform::UtcDateText() { return platform::DateText(clock_->UtcNow()); }
std::string HeadlessPlatform::UtcTimeText() { return platform::TimeText(clock_->UtcNow()); }

void HeadlessPlatform::SetTimeOfDay(int hour, int minute, int second) {
  clock_->SetTimeOfDay(hour, minute, second);
}

void HeadlessPlatform::WaitForInput(double max_seconds, std::span<const int> wake_handles) {
  // On a manual clock the handles are not waited on at all.
  if (manual_) return clock_->Pause(max_seconds);
  // Without a handle to wake on, a pass never sleeps long, so serial bytes are taken promptly.
  if (wake_handles.empty()) return clock_->Pause(std::min(max_seconds, 0.05));
  WaitForHandles(wake_handles, max_seconds);
}

}  // namespace platform
