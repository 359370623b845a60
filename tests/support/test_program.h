#pragma once
// A fresh Program on the headless platform with the manual clock and a temporary program
// directory seeded from data/. Every test builds its own, so tests can run in parallel.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/program.h"
#include "platform/headless/headless.h"

namespace vorntest {

// The project's source folder, and the shared corpora beside it (may be absent).
std::filesystem::path SourceDir();
std::filesystem::path CorporaDir();
// Copies the shipped program directory data/ to `to` as the repository holds it: what a station
// run on data/ itself wrote there (backups, histories, logs, the simulator's log, the lock) is
// left out, so the tests find the same directory before and after the station has run.
void CopyShippedData(const std::filesystem::path& to);

// A serial port whose input the test feeds and whose output it reads.
class FakePort : public core::SerialPort {
 public:
  struct Shared {
    std::string input;    // bytes the device will deliver
    std::string written;  // bytes the program wrote
    bool failed = false;
    bool connecting = false;  // a network connect still under way
    bool dtr = false, rts = false;
    bool lines_supported = true;
    std::vector<std::string> line_changes;
  };
  explicit FakePort(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view bytes) override;
  core::LineControl SetDtr(bool on) override;
  core::LineControl SetRts(bool on) override;
  void Close() override {}
  bool Failed() const override { return shared_->failed; }
  std::string Describe() const override { return "fake"; }
  bool Connecting() override { return shared_->connecting && !shared_->failed; }

 private:
  std::shared_ptr<Shared> shared_;
};

// How a row of the text grid is read back from the raster. Each cell is matched against the
// font; by default the text may be of any colour on any background.
struct RowReading {
  int cell = 0;              // pixel rows of a cell; 0: 14 on a 350-line screen, else 8
  bool white_ink = false;    // only white pixels are ink, all others paper; plain ASCII only
  int frame_colour = -1;     // pixels of this colour are left out (a frame through the cells)
  bool frame_edges = false;  // leave out each cell's outer pixel rows and last pixel column,
                             // where the frames of boxed rows run
};
inline constexpr RowReading kWhiteInk{.white_ink = true};
inline constexpr RowReading kFramed{.frame_edges = true};

// The 80 characters of a text row (1-based); "?" for a cell that matches no character.
std::string RowText(const core::Raster& screen, int row, const RowReading& how = {});
// Text of a stretch of a row of a 640 x 350 screenshot read back as RGB pixels (the real
// program's --screenshot); "?" for a cell that matches no character.
std::string PngText(const std::vector<core::Rgb>& pixels, int row, int col, int len);

// For tests of failing writes, in a child process of their own (they change the process):
// DropFileOverride takes from root its power to write where the permissions forbid it (a
// folder made read-only then refuses writes for root too); LimitFileSize makes every write
// past `bytes` fail as a full disk does.
void DropFileOverride();
void LimitFileSize(long bytes);

// Decodes the monitor lines of a simulator traffic file (a program-directory path) as the
// receive loop does, one a second on the manual clock; the number of lines fed.
int DecodeTrafficFile(Program& p, const std::string& dos_path);

class TestProgram {
 public:
  // seed_data: copy the shipped data/ into the program directory first.
  explicit TestProgram(bool seed_data = true, platform::DateTime start = {});
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  Program& program() { return *program_; }
  Program* operator->() { return program_.get(); }
  platform::HeadlessPlatform& platform() { return *platform_; }
  core::Raster& screen() { return platform_->Screen(); }
  const std::filesystem::path& dir() const { return dir_; }

  // Keys by script name ("ENTER", "F1", "a") and typed text.
  void Keys(const std::vector<std::string>& names);
  void Type(const std::string& text);
  // Ports opened by the program get fake devices; the shared state of COMn is returned.
  std::shared_ptr<FakePort::Shared> FakeCom(const std::string& com);

  // Text of one row of the text grid as last drawn there (decoded from the raster); the cell
  // height follows the screen mode unless `how` names one.
  std::string RowText(int row, RowReading how = {});
  // Writes a host file in the program directory (DOS-style name resolved as the program does).
  void WriteFile(const std::string& dos_path, const std::string& text);
  std::string ReadFile(const std::string& dos_path);
  bool Screenshot(const std::string& host_path);

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::HeadlessPlatform> platform_;
  std::unique_ptr<Program> program_;
  std::map<std::string, std::shared_ptr<FakePort::Shared>> ports_;
};

}  // namespace vorntest
