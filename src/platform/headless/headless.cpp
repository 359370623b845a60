#include "platform/headless/headless.h"

#include <algorithm>

#include "core/files.h"
#include "platform/instance.h"

namespace platform {

bool ParseRefusals(std::string_view text, core::Platform::Refusals& refusals, std::string& error) {
  std::string word;
  auto take = [&]() {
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
  return take();
}

HeadlessPlatform::HeadlessPlatform(std::filesystem::path program_dir, std::unique_ptr<Clock> clock)
    : core::Platform(std::make_unique<core::Files>(std::move(program_dir))),
      clock_(std::move(clock)),
      manual_(dynamic_cast<ManualClock*>(clock_.get()) != nullptr) {}

double HeadlessPlatform::Seconds() { return SecondsOfDay(clock_->Now()); }
std::string HeadlessPlatform::DateText() { return platform::DateText(clock_->Now()); }
std::string HeadlessPlatform::TimeText() { return platform::TimeText(clock_->Now()); }
bool HeadlessPlatform::CloseRequested() { return StopSignalled(); }

std::string HeadlessPlatform::UtcDateText() { return platform::DateText(clock_->UtcNow()); }
std::string HeadlessPlatform::UtcTimeText() { return platform::TimeText(clock_->UtcNow()); }

void HeadlessPlatform::SetTimeOfDay(int hour, int minute, int second) {
  clock_->SetTimeOfDay(hour, minute, second);
}

void HeadlessPlatform::Idle(double max_seconds) {
  // On the real clock a pass never sleeps long, so serial bytes are taken promptly; the
  // manual clock simply moves on.
  clock_->Pause(manual_ ? max_seconds : std::clamp(max_seconds, 0.0, 0.05));
}

}  // namespace platform
