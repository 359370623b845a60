#pragma once
// What the file readers' fuzz targets share: a fresh station for every input, in a program
// directory of the process's own (a copy of the shipped data/, so a reader finds the files it
// expects beside the one fuzzed), and the checks that the tables are still whole.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock_stamps.h"
#include "core/files.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/invariants.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace vornfuzz {

namespace fs = std::filesystem;

inline const std::string& OwnRecord() {
  static const std::string record =
      core::PadTo("N0CALL    =221200z3858.80N/07629.40W-Home", core::kRecordWidth);
  return record;
}

[[noreturn]] inline void Fault(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "fault: %s\nafter input (%zu bytes): ", what.c_str(), input.size());
  for (unsigned char c : input.substr(0, 400))
    std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

// A file written, read back and written again must come out the same, line for line.
inline void SameLines(const std::vector<std::string>& first, const std::vector<std::string>& second,
                      const std::string& what, std::string_view input) {
  if (first == second) return;
  for (size_t i = 0; i < first.size() && i < second.size(); ++i)
    if (first[i] != second[i])
      Fault("line " + std::to_string(i + 1) + " changed: [" + first[i] + "] -> [" + second[i] + "]",
            input);
  Fault(what + " changed its length when read back", input);
}

inline const fs::path& ProgramDir() {
  static const fs::path dir = [] {
    fs::path path = fs::temp_directory_path() / ("vorn-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(path);
    vorntest::CopyShippedData(path);
    // A prompt that waits for keys no input gave ends the program instead of hanging.
    std::ofstream(path / "end.keys") << "wait 3600\nquit\n";
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("vorn-fuzz-" + std::to_string(::getpid())), ec);
    });
    return path;
  }();
  return dir;
}

// Writes the input as a file of the program directory (a path below it, "/" separated).
inline void WriteInput(const std::string& relative, std::string_view bytes) {
  std::ofstream(ProgramDir() / relative, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::string> SplitLines(std::string_view input) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = input.size();
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One fresh station on the manual clock, on the 640x350 screen, with its own record.
struct Station {
  Station() : platform(ProgramDir(), std::make_unique<platform::ManualClock>()), p(platform) {
    platform.SetMode(9);
    core::SizeTables(p);
    p.core.ScreenRows = 25;
    p.core.Stations[0] = OwnRecord();
    core::ClockStamps(p);
    std::string error;
    platform.LoadScript((ProgramDir() / "end.keys").string(), error);
  }
  // The 640 x 200 screen, as the map is drawn on it.
  void UseLowScreen() {
    platform.SetMode(2);
    p.core.RowHeight = 8;
    p.core.MapCentreY = 100;
  }
  // The tables as the decoder's fuzzer checks them.
  // A backup may hold one call twice (an appended backup brings stations the table has, and
  // its lines pair with their paths and counts by order): that alone is no fault there.
  void Check(std::string_view input, bool calls_may_repeat = false) const {
    std::string fault = vorntest::TableFault(p);
    if (calls_may_repeat && fault == "two slots for one call") return;
    if (!fault.empty()) Fault(fault, input);
  }
  platform::HeadlessPlatform platform;
  Program p;
};

}  // namespace vornfuzz
