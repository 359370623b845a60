#include "core/platform.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "core/files.h"
#include "core/text.h"
#include "platform/png.h"
#include "platform/process.h"
#include "platform/script.h"
#include "platform/serial/devices.h"

namespace core {

std::string ExtendedKey(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

int LetterScanCode(char letter) {
  static const char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int i = 0; i < static_cast<int>(sizeof kRows); ++i)
    if (kRows[i] == letter && letter != '\0') return 16 + i;
  return 0;
}

struct Platform::Script {
  std::deque<platform::ScriptStep> steps;
  double wait_until = -1;  // Elapsed() time before which no key is given
};

Platform::Platform(std::unique_ptr<Files> files) : files_(std::move(files)) {
  // The device table maps the PC's names onto this machine.
  std::vector<std::string> lines;
  if (files_->ReadLines("SYSTEM\\DEVICES.SYS", lines) != FileStatus::Ok) return;
  for (std::string line : lines) {
    // A control character in a device or path would end it early or split it: a blank.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = UCase(Trim(line.substr(0, colon)));
    std::string device = Trim(line.substr(colon + 1));
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
      if (!device.empty()) files_->MapDrive(name[0], device);
    } else if (!name.empty()) {
      devices_.emplace(name, device);
    }
  }
}

Platform::~Platform() = default;

bool Platform::SetMode(int mode) {
  switch (mode) {
    case 9:
      if (refusals_.mode9) return false;
      raster_.SetGeometry(350, 16);
      break;
    case 8:
      if (refusals_.mode8) return false;
      raster_.SetGeometry(200, 16);
      break;
    case 2: raster_.SetGeometry(200, 2); break;
    case 0:
      // The plain text mode: a cleared 80-column screen of 8 x 14 cells, as on the EGA.
      raster_.SetGeometry(350, 16);
      break;
    default: return false;
  }
  mode_ = mode;
  ModeChanged();
  return true;
}

bool Platform::Screenshot(const std::string& host_path) const {
  return platform::WritePng(raster_, raster_.VisualPage(), host_path);
}

void Platform::PushKeys(const std::vector<std::string>& keys) {
  pushed_keys_.insert(pushed_keys_.end(), keys.begin(), keys.end());
}

bool Platform::LoadScript(const std::string& host_path, std::string& error) {
  std::string bytes;
  std::vector<std::string> lines;
  FILE* f = std::fopen(host_path.c_str(), "rb");
  if (!f) {
    error = "cannot read script " + host_path;
    return false;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::vector<platform::ScriptStep> steps;
  if (!platform::ParseScript(lines, steps, error)) {
    error = host_path + " " + error;
    return false;
  }
  script_ = std::make_unique<Script>();
  script_->steps.assign(steps.begin(), steps.end());
  return true;
}

bool Platform::ScriptDone() const { return !script_ || script_->steps.empty(); }

std::string Platform::ReadKey() {
  if (!pushed_keys_.empty()) {
    std::string key = pushed_keys_.front();
    pushed_keys_.erase(pushed_keys_.begin());
    return key;
  }
  while (script_ && !script_->steps.empty()) {
    if (script_->wait_until >= 0) {
      if (Elapsed() < script_->wait_until) return {};
      script_->wait_until = -1;
    }
    auto step = script_->steps.front();
    script_->steps.pop_front();
    switch (step.kind) {
      case platform::ScriptStep::Kind::Key: return step.text;
      case platform::ScriptStep::Kind::Wait: script_->wait_until = Elapsed() + step.seconds; break;
      case platform::ScriptStep::Kind::Shot:
        Present();
        Screenshot(step.text);
        break;
      case platform::ScriptStep::Kind::Quit: throw ProgramExit{0};
    }
  }
  return ReadDeviceKey();
}

void Platform::Idle(double max_seconds, std::span<const int> wake_handles) {
  // A script wakes the wait when its next step is due, not a pass later; on the manual clock
  // a step that is due already leaves the clock to move on as asked.
  if (script_ && !script_->steps.empty()) {
    double due = script_->wait_until >= 0 ? script_->wait_until - Elapsed() : 0;
    if (due > 0 || RealTime()) max_seconds = std::min(max_seconds, std::max(due, 0.0));
  }
  WaitForInput(std::max(max_seconds, 0.0), wake_handles);
}

void Platform::Tone(double hz, double ticks) {
  constexpr double kTicksPerSecond = 18.2;
  constexpr double kMostQueued_s = 60;
  double now = Elapsed();
  double starts = std::max(now, sound_end_s_);
  if (starts - now > kMostQueued_s) return;
  if (ticks > 0) sound_end_s_ = starts + ticks / kTicksPerSecond;
  tone_log_.push_back({Seconds(), hz, ticks, starts});
  // The log is for tests and diagnosis; keep it from growing without end.
  if (tone_log_.size() > 20000) tone_log_.erase(tone_log_.begin(), tone_log_.begin() + 10000);
  PlayTone(hz, ticks);
}

double Platform::Random() {
  // xorshift32: any generator serves, but it must be ours so tests can reseed it.
  random_state_ ^= random_state_ << 13;
  random_state_ ^= random_state_ >> 17;
  random_state_ ^= random_state_ << 5;
  return (random_state_ >> 8) / 16777216.0;
}

std::string Platform::DeviceFor(const std::string& com) const {
  auto it = devices_.find(UCase(com));
  return it == devices_.end() ? std::string() : it->second;
}

void Platform::SetDevice(const std::string& com, const std::string& device) {
  devices_[UCase(com)] = device;
}

std::unique_ptr<SerialPort> Platform::OpenSerial(const std::string& com, int baud,
                                                 std::string& error) {
  if (port_opener_) {
    auto port = port_opener_(UCase(com), baud);
    if (!port) error = com + " not available";
    return port;
  }
  std::string device = DeviceFor(com);
  if (device.empty()) {
    error = UCase(com) + " is not mapped to a device (SYSTEM\\DEVICES.SYS or --" + LCase(com) + ")";
    return nullptr;
  }
  return platform::OpenDevice(*this, device, baud, error);
}

bool Platform::Print(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Text from packets reaches the printer here: control characters (ESC sequences, BEL,
    // the C1 range of 8-bit printers) would be commands to it, so they print as blanks.
    for (char& c : line) {
      auto u = static_cast<unsigned char>(c);
      if (u < 32 || u == 127 || (u >= 0x80 && u < 0xa0)) c = ' ';
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // LPT1 is a spool file in the program directory unless the device table names a command;
  // the command gets the text on its input, with the line ends of this machine.
  std::string command = DeviceFor("LPT1");
  if (command.empty()) return files_->AppendLines("LPT1.PRN", lines) == FileStatus::Ok;
  std::string input;
  for (const auto& line : lines) input += line + "\n";
  return platform::RunWithInput(platform::SplitCommand(command), input);
}

bool Platform::RunShell() { return platform::RunInteractiveShell(); }

}  // namespace core
