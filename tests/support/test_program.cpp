/*
 * Builds an isolated run of the program for a test and reads the results back from its raster,
 * files and fake serial ports. The constructor makes a temporary directory, puts the platform on
 * it and the Program on the platform; the destructor takes them down in reverse. Test input goes
 * in as queued keys or through port state that FakeCom shares with the program's side. Screen text
 * is recovered by comparing cell pixels with the font, and the first character code that fits
 * wins.
 */
#include "support/test_program.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "core/files.h"
#include "core/font.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/packet.h"
#include "maps/maplist.h"
#include "platform/script.h"

namespace vorntest {

void DropFileOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  // Both capabilities have numbers below 32, so their bits lie in the first of the two words. Only
  // the effective set changes, and the other capabilities read by capget are written back as they
  // were.
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  ::syscall(SYS_capset, &header, data);
}

// SIGXFSZ kills the process by default; once it is ignored, a write past the limit returns an
// error that the program can handle.
void LimitFileSize(long bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

namespace fs = std::filesystem;

// Tests read local time as UTC unless they set a zone themselves, whatever the machine's zone.
[[maybe_unused]] const bool kUtcZone = [] {
  setenv("TZ", "UTC", 1);
  tzset();
  return true;
}();

fs::path SourceDir() { return VORN_SOURCE_DIR; }
fs::path CorporaDir() { return SourceDir().parent_path() / "shared" / "corpora"; }

void CopyShippedData(const fs::path& to) {
  fs::copy(SourceDir() / "data", to, fs::copy_options::recursive);
  // These folders hold only what the station writes (and the note that keeps them in git).
  for (const char* written : {"BAKS", "HSTS", "LOGS"}) {
    if (!fs::is_directory(to / written)) continue;
    // The paths are gathered before anything is removed, because deleting entries during a
    // directory iteration leaves it unspecified what the iterator still visits.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(to / written))
      if (entry.path().filename() != ".gitignore") found.push_back(entry.path());
    for (const auto& path : found) fs::remove_all(path);
  }
  for (const char* written : {"TNCSIM.LOG", "vorn.lock"}) fs::remove(to / written);
}

int DecodeTrafficFile(Program& p, const std::string& dos_path) {
  std::vector<std::string> traffic;
  // An unreadable file gives 0, the same as a file without a usable line.
  if (p.platform.Disk().ReadLines(dos_path, traffic) != core::FileStatus::Ok) return 0;
  int fed = 0;
  for (const auto& line : traffic) {
    int blank = core::InStr(line, " ");
    if (line.empty() || line[0] == '#' || core::Left(line, 4) == "loop" || blank == 0) continue;
    // The clock moves on before the stamp is taken, so successive packets get different receive
    // times.
    p.platform.Pause(1);
    p.core.LastRxTime = p.platform.Seconds();
    decode::DecodePacket(p, core::Mid(line, blank + 1));
    decode::RunPlotRequests(p);
    ++fed;
  }
  return fed;
}

int FakePort::BytesWaiting() { return static_cast<int>(shared_->input.size()); }

std::string FakePort::Read(int max_bytes) {
  // A negative max_bytes is raised to 0 before the cast, which would otherwise turn it into a huge
  // count and drain the whole input.
  size_t n = std::min(shared_->input.size(), static_cast<size_t>(std::max(0, max_bytes)));
  std::string out = shared_->input.substr(0, n);
  shared_->input.erase(0, n);
  return out;
}

bool FakePort::Write(std::string_view bytes) {
  if (shared_->failed) return false;
  shared_->written.append(bytes);
  return true;
}

// Each accepted call is logged, even one that repeats the current level, so tests can check the
// order of DTR and RTS changes. An unsupported call changes nothing.
core::LineControl FakePort::SetDtr(bool on) {
  if (!shared_->lines_supported) return core::LineControl::Unsupported;
  shared_->dtr = on;
  shared_->line_changes.push_back(std::string("DTR ") + (on ? "on" : "off"));
  return core::LineControl::Done;
}

core::LineControl FakePort::SetRts(bool on) {
  if (!shared_->lines_supported) return core::LineControl::Unsupported;
  shared_->rts = on;
  shared_->line_changes.push_back(std::string("RTS ") + (on ? "on" : "off"));
  return core::LineControl::Done;
}

// A cell matches a character when its ink and paper pixels each have one colour.
std::string PngText(const std::vector<core::Rgb>& pixels, int row, int col, int len) {
  auto same = [](const core::Rgb& a, const core::Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
  };
  std::string text;
  for (int c = col - 1; c < col - 1 + len; ++c) {
    char found = '?';
    for (int ch = 32; ch < 256 && found == '?'; ++ch) {
      const core::Rgb *fg = nullptr, *bg = nullptr;
      bool match = true;
      for (int r = 1; r < 13 && match; ++r)
        for (int x = 0; x < 7 && match; ++x) {
          // Row and column count from 1, and the image is 640 pixels wide: row 2, column 3 has c =
          // 2, so its first compared pixel is at y = 15, x = 16, index 9616.
          const core::Rgb& px = pixels[static_cast<size_t>(((row - 1) * 14 + r) * 640 + c * 8 + x)];
          bool ink = core::kFont8x14[ch * 14 + r] & (0x80 >> x);
          // A reference to the pointer, so the first ink or paper pixel met sets the colour that
          // later ones must equal.
          const core::Rgb*& want = ink ? fg : bg;
          if (!want) want = &px;
          match = same(*want, px) && !(fg && bg && same(*fg, *bg));
        }
      if (match && (ch == ' ' || (fg && bg))) found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

TestProgram::TestProgram(bool seed_data, platform::DateTime start) {
  std::string pattern = (fs::temp_directory_path() / "vorn-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  if (seed_data && fs::exists(SourceDir() / "data")) CopyShippedData(dir_);
  platform_ = std::make_unique<platform::HeadlessPlatform>(
      dir_, std::make_unique<platform::ManualClock>(start));
  program_ = std::make_unique<Program>(*platform_);
  core::SizeTables(*program_);
  core::State& s = program_->core;
  s.ScreenRows = 25;
  platform_->SetMode(9);
  // The map list as start-up reads it, so that a map drawing finds the shipped maps.
  if (seed_data) maps::LoadMapList(*program_);
  // The opener captures this, so the object must stay where it was built. Reopening a port makes a
  // new FakePort over the same shared state, and a test can queue input before the program opens
  // it.
  platform_->SetPortOpener(
      [this](const std::string& com, int) -> std::unique_ptr<core::SerialPort> {
        return std::make_unique<FakePort>(FakeCom(com));
      });
}

TestProgram::~TestProgram() {
  // Program refers to the platform, so it goes first. Both are reset here because the members
  // would otherwise outlive the removal of their directory; the error code keeps that removal from
  // throwing out of a destructor.
  program_.reset();
  platform_.reset();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void TestProgram::Keys(const std::vector<std::string>& names) {
  // Names are all translated before any key is queued, so an unknown name throws with nothing
  // pushed.
  std::vector<std::string> keys;
  for (const auto& name : names) {
    auto key = platform::KeyFromName(name);
    if (!key) throw std::invalid_argument("unknown key name " + name);
    keys.push_back(*key);
  }
  platform_->PushKeys(keys);
}

void TestProgram::Type(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  platform_->PushKeys(keys);
}

std::shared_ptr<FakePort::Shared> TestProgram::FakeCom(const std::string& com) {
  auto& shared = ports_[com];
  if (!shared) shared = std::make_shared<FakePort::Shared>();
  return shared;
}

std::string RowText(const core::Raster& screen, int row, const RowReading& how) {
  const int cell = how.cell ? how.cell : screen.Height() >= 350 ? 14 : 8;
  const uint8_t* font = cell == 14 ? core::kFont8x14 : core::kFont8x8;
  const int first_row = how.frame_edges ? 1 : 0, end_row = how.frame_edges ? cell - 1 : cell;
  const int end_col = how.frame_edges ? 7 : 8;
  const int end_char = how.white_ink ? 127 : 256;
  std::string text;
  for (int col = 0; col < 80; ++col) {
    // With 14-pixel cells row 25 starts at y = 336, with 8-pixel cells at y = 192.
    int x0 = col * 8, y0 = (row - 1) * cell;
    char found = '?';
    for (int ch = 32; ch < end_char && found == '?'; ++ch) {
      int fg = -1, bg = -1;
      bool match = true;
      for (int r = first_row; r < end_row && match; ++r)
        for (int c = 0; c < end_col && match; ++c) {
          int px = screen.PixelAt(x0 + c, y0 + r);
          if (how.frame_colour >= 0 && px == how.frame_colour) continue;
          bool ink = font[ch * cell + r] & (0x80 >> c);
          if (how.white_ink) {
            // The test works both ways: an ink pixel must have colour 15 and a paper pixel must
            // not, so a cell without white reads as a space.
            match = ink == (px == 15);
            continue;
          }
          int& want = ink ? fg : bg;
          if (want < 0) want = px;
          match = want == px && (fg < 0 || bg < 0 || fg != bg);
        }
      // A blank cell matches space; glyphs that came out all ink or all paper do not count.
      if (match && (how.white_ink || ch == ' ' || (fg >= 0 && bg >= 0)))
        found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

std::string TestProgram::RowText(int row, RowReading how) {
  // A 350-line screen set to more than 25 rows uses the 8-pixel font, which the height alone
  // cannot reveal; the choice is therefore made here, before the free function falls back on
  // height.
  if (how.cell == 0)
    how.cell = screen().Height() >= 350 && program_->core.ScreenRows <= 25 ? 14 : 8;
  return vorntest::RowText(screen(), row, how);
}

void TestProgram::WriteFile(const std::string& dos_path, const std::string& text) {
  if (program_->platform.Disk().WriteBytes(dos_path, text) != core::FileStatus::Ok)
    throw std::runtime_error("cannot write " + dos_path);
}

std::string TestProgram::ReadFile(const std::string& dos_path) {
  std::string bytes;
  if (program_->platform.Disk().ReadBytes(dos_path, bytes) != core::FileStatus::Ok)
    throw std::runtime_error("cannot read " + dos_path);
  return bytes;
}

bool TestProgram::Screenshot(const std::string& host_path) {
  return platform_->Screenshot(host_path);
}

}  // namespace vorntest
