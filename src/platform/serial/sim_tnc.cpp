#include "platform/serial/sim_tnc.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/files.h"
#include "core/text.h"
#include "platform/serial/text_tnc.h"

namespace platform {

namespace {

// A traffic line longer than a TNC's monitor line is not one.
constexpr size_t kMaxLine = 256;
constexpr double kDefaultGap_s = 60;
// A round lasts at least a second and offsets reach at most a day, so that a round always
// moves the clock on and a traffic file cannot make the loop spin.
constexpr double kMinPeriod_s = 1;
constexpr double kMaxOffset_s = 86400;
constexpr double kEchoDelay_s = 2;
// Lines that fell due this long ago (the program did not read, or the clock jumped) are
// skipped rather than delivered in one burst.
constexpr double kStale_s = 30;
constexpr size_t kMaxLog = 1000;
constexpr char kLogFile[] = "TNCSIM.LOG";

}  // namespace

SimTnc::SimTnc(core::Platform& platform, const std::string& traffic_file)
    : platform_(platform),
      tnc_([this](const std::string& text) { Transmit(text); }),
      log_file_(kLogFile) {
  LoadTraffic(traffic_file);
  timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
}

void SimTnc::LoadTraffic(const std::string& traffic_file) {
  std::vector<std::string> lines;
  if (platform_.Disk().ReadLines(traffic_file, lines) != core::FileStatus::Ok) return;
  double loop = 0;
  for (const auto& raw : lines) {
    std::string line = core::LTrim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (core::UCase(core::Left(line, 5)) == "LOOP ") {
      double value = core::Val(core::Mid(line, 6));
      loop = std::isfinite(value) ? std::clamp(value, 0.0, kMaxOffset_s) : 0;
      continue;
    }
    char* end = nullptr;
    double at = std::strtod(line.c_str(), &end);
    if (end == line.c_str() || *end != ' ' || !(at >= 0 && at <= kMaxOffset_s)) continue;
    std::string text = core::LTrim(std::string_view(end));
    if (text.empty() || text.size() > kMaxLine) continue;
    traffic_.push_back({at, text});
  }
  std::stable_sort(traffic_.begin(), traffic_.end(),
                   [](const Traffic& a, const Traffic& b) { return a.at < b.at; });
  double last = traffic_.empty() ? 0 : traffic_.back().at;
  period_ = std::max(loop > last ? loop : last + kDefaultGap_s, kMinPeriod_s);
}

void SimTnc::Queue(const std::string& text) { tnc_.Queue(text); }

void SimTnc::Deliver() {
  // Monitor output waits while the TNC is in command mode, so the station's commands and
  // the answers it looks for are not mixed with traffic.
  if (!tnc_.Converse()) return;
  double now = platform_.Elapsed();
  while (!echoes_.empty() && echoes_.front().at <= now) {
    Queue(echoes_.front().line + "\r");
    echoes_.pop_front();
  }
  if (traffic_.empty()) return;
  if (round_start_ < 0) round_start_ = now;
  // After a long silence start from the present round rather than replay hours.
  if (now - round_start_ > 2 * period_) {
    round_start_ += period_ * std::floor((now - round_start_) / period_);
    next_ = 0;
  }
  while (round_start_ + traffic_[next_].at <= now) {
    if (now - (round_start_ + traffic_[next_].at) <= kStale_s) Queue(traffic_[next_].line + "\r");
    if (++next_ == traffic_.size()) {
      next_ = 0;
      round_start_ += period_;
    }
  }
}

SimTnc::~SimTnc() {
  if (timer_ >= 0) ::close(timer_);
}

// The idle wait sleeps on the timer: it fires at once while bytes wait, else when the next
// line of traffic (or echo) is due; it is re-armed at every look at the port.
void SimTnc::ArmTimer() {
  if (timer_ < 0) return;
  double due = -1;
  if (!tnc_.Output().empty()) {
    due = 0;
  } else if (tnc_.Converse()) {
    double now = platform_.Elapsed();
    if (!echoes_.empty()) due = echoes_.front().at - now;
    if (!traffic_.empty() && round_start_ >= 0) {
      double next = round_start_ + traffic_[next_].at - now;
      due = due < 0 ? next : std::min(due, next);
    }
  }
  itimerspec wake{};
  if (due >= 0) {
    // A zero time would disarm the timer; the earliest is a nanosecond from now.
    long long ns = std::max(1LL, static_cast<long long>(due * 1e9));
    wake.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    wake.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  ::timerfd_settime(timer_, 0, &wake, nullptr);
}

int SimTnc::BytesWaiting() {
  Deliver();
  ArmTimer();
  return static_cast<int>(tnc_.Output().size());
}

std::string SimTnc::Read(int max_bytes) {
  Deliver();
  std::string bytes = tnc_.Take(max_bytes);
  ArmTimer();
  return bytes;
}

bool SimTnc::Write(std::string_view bytes) {
  tnc_.Write(bytes);
  ArmTimer();
  return true;
}

core::LineControl SimTnc::SetDtr(bool on) {
  dtr_ = on;
  return core::LineControl::Done;
}

core::LineControl SimTnc::SetRts(bool on) {
  rts_ = on;
  return core::LineControl::Done;
}

void SimTnc::Transmit(const std::string& text) {
  std::string dest;
  std::vector<std::string> digis;
  SplitUnproto(Setting("UNPROTO"), dest, digis);
  std::string header = Setting("MYCALL") + ">" + dest;
  for (const auto& digi : digis) header += "," + digi;
  std::string packet = header + ":" + text;
  sent_.push_back(packet);
  if (sent_.size() > kMaxLog) sent_.erase(sent_.begin());
  platform_.Disk().AppendLines(log_file_, {platform_.TimeText() + " " + packet});
  // The first digipeater repeats it, and the station hears itself come back.
  if (!digis.empty()) {
    std::string heard = Setting("MYCALL") + ">" + dest + "," + digis[0] + "*";
    for (size_t i = 1; i < digis.size(); ++i) heard += "," + digis[i];
    echoes_.push_back({platform_.Elapsed() + kEchoDelay_s, heard + ":" + text});
  }
}

}  // namespace platform
