#include "platform/headless/headless.h"

#include <algorithm>

#include "core/files.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(std::filesystem::path program_dir,
                                   std::unique_ptr<Clock> clock)
    : core::Platform(std::make_unique<core::Files>(std::move(program_dir))),
      clock_(std::move(clock)),
      manual_(dynamic_cast<ManualClock*>(clock_.get()) != nullptr) {}

double HeadlessPlatform::Seconds() { return SecondsOfDay(clock_->Now()); }
std::string HeadlessPlatform::DateText() { return platform::DateText(clock_->Now()); }
std::string HeadlessPlatform::TimeText() { return platform::TimeText(clock_->Now()); }

void HeadlessPlatform::SetTimeOfDay(int hour, int minute, int second) {
  clock_->SetTimeOfDay(hour, minute, second);
}

void HeadlessPlatform::Idle(double max_seconds) {
  // On the real clock a pass never sleeps long, so serial bytes are taken promptly; the
  // manual clock simply moves on.
  clock_->Pause(manual_ ? max_seconds : std::clamp(max_seconds, 0.0, 0.05));
}

}  // namespace platform
