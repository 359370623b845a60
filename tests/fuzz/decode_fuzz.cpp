// Feeds arbitrary lines to the packet decoder on a fresh station and checks after every line
// that the tables are still whole. The first two bytes choose the station's switches (filters,
// TNC kind, page on screen, a full table ...); the rest is split into lines at CR and LF.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "core/clock_stamps.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/invariants.h"
#include "decode/packet.h"
#include "platform/headless/headless.h"

namespace {

const std::string kOwnRecord = core::PadTo("N0CALL    =221200z3858.80N/07629.40W-Home", 80);

[[noreturn]] void Fault(const std::string& what, const std::string& line) {
  std::fprintf(stderr, "table fault: %s\nafter line (%zu bytes): ", what.c_str(), line.size());
  for (unsigned char c : line) std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

void Configure(Program& p, uint8_t a, uint8_t b) {
  auto& s = p.core;
  s.OtherFilter = a & 1 ? core::kOn : core::kOff;
  s.GateFilter = a & 2 ? core::kOn : core::kOff;
  p.config.TncType = a & 4 ? -1 : 0;
  p.config.SpecialMode = a & 8 ? core::kOn : core::kOff;
  p.config.GpsPortMode = a & 16 ? -1 : 0;
  p.decode.CwStatus = a & 32 ? core::kOn : core::kOff;
  static const char* const kPages[] = {" MP", "VIEW", "LSL", "POS"};
  s.CurPage = kPages[(a >> 6) & 3];
  s.DigiLimit = b & 7 ? 3 + (b & 7) : 0;
  p.config.NetMode = b & 8 ? 1 : 0;
  s.BandFactor = b & 16 ? 2 : 1;
  s.ScreenDozing = (b & 32) != 0;
  s.JunkFilter = b & 64 ? core::kOn : core::kOff;
  p.stations.ViewMode = b & 64 ? core::kOn : core::kOff;
  if (b & 128) {
    // Full tables, so that every new entry pushes the oldest out.
    for (int i = 1; i < core::kMaxStations; ++i) {
      std::string call = core::PadTo("F" + std::to_string(i), 9);
      s.Stations[i] =
          core::PadTo(call + (i % 7 == 0 ? "T" : " ") + "!221200z3859.12N/07629.45W>", 80);
      s.Heard[i] = core::PadTo(call + " 221200 >full", 80);
      s.StatusLines[i] = s.Heard[i];
      s.StationNextTx[i] = static_cast<float>(i);
    }
    s.StationCount = s.HeardCount = s.StatusCount = core::kMaxStations - 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "vorn-fuzz-program";
    std::filesystem::create_directories(path);
    return path;
  }();
  if (size < 2) return 0;

  platform::HeadlessPlatform platform(dir, std::make_unique<platform::ManualClock>());
  platform.SetMode(9);
  Program p(platform);
  core::SizeTables(p);
  p.core.ScreenRows = 25;
  p.core.Stations[0] = kOwnRecord;
  core::ClockStamps(p);
  Configure(p, data[0], data[1]);

  std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
  size_t start = 0;
  while (start <= input.size()) {
    size_t end = input.find_first_of("\r\n", start);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(start, end - start);
    start = end + 1;
    p.core.LastRxTime = platform.Seconds();
    decode::DecodePacket(p, line);
    decode::RunPlotRequests(p);
    std::string fault = vorntest::TableFault(p);
    if (!fault.empty()) Fault(fault, line);
    // Only a GPS on the TNC's port may move the own station.
    if (p.config.GpsPortMode == 0 && p.core.Stations[0] != kOwnRecord)
      Fault("the own record changed", line);
  }
  return 0;
}
