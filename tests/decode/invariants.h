#pragma once
// What every table must look like after any line, however malformed: fixed widths, counts
// within their capacities, cursors inside the tables, one slot per call.

#include <array>
#include <cstdint>
#include <string>

#include "core/program.h"

namespace vorntest {

// "" when the tables are consistent, else what is wrong.
inline std::string TableFault(const Program& p) {
  const auto& s = p.core;
  auto width = [](const auto& table, size_t w, const char* name) -> std::string {
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].size() != w)
        return std::string(name) + " " + std::to_string(i) + " is " +
               std::to_string(table[i].size()) + " wide";
    return {};
  };
  for (const std::string& fault : {width(s.Stations, core::kRecordWidth, "Stations"),
                                   width(s.StationPaths, core::kPathWidth, "StationPaths"),
                                   width(s.StationHourly, core::kHourlyWidth, "StationHourly"),
                                   width(s.Heard, core::kRecordWidth, "Heard"),
                                   width(s.StatusLines, core::kRecordWidth, "StatusLines"),
                                   width(p.decode.DxSpots, decode::kDxSpotWidth, "DxSpots")})
    if (!fault.empty()) return fault;
  if (s.NewRecord.size() != core::kRecordWidth) return "NewRecord width";
  if (s.CurRecord.size() != core::kRecordWidth) return "CurRecord width";
  if (s.StationCount < 0 || s.StationCount > core::kMaxStations - 1) return "StationCount";
  if (s.HeardCount < 0 || s.HeardCount > core::kMaxHeard - 1) return "HeardCount";
  if (s.StatusCount < 0 || s.StatusCount > core::kMaxHeard - 1) return "StatusCount";
  if (s.CurStation < -1 || s.CurStation > s.StationCount) return "CurStation";
  if (s.CurHeard < -1 || s.CurHeard > s.HeardCount) return "CurHeard";
  if (s.AlarmStation < -1 || s.AlarmStation > core::kMaxStations) return "AlarmStation";
  if (p.decode.DxIndex < 0 || p.decode.DxIndex >= decode::kDxSpots) return "DxIndex";
  // One slot per call, checked through a small open-addressing table of the 9-character calls
  // packed into numbers: this runs after every line the fuzzers feed, where a set of strings
  // (or sorting, or memcmp, which the fuzzer hooks) costs most of the time.
  struct Entry {
    uint64_t head = 0;
    uint8_t last = 0;
    bool used = false;
  };
  std::array<Entry, 256> seen{};
  for (int i = 0; i <= s.StationCount; ++i) {
    const std::string& record = s.Stations[static_cast<size_t>(i)];
    uint64_t head = 0;
    for (int k = 0; k < 8; ++k) head = head << 8 | static_cast<unsigned char>(record[k]);
    auto last = static_cast<uint8_t>(record[8]);
    size_t at = static_cast<size_t>((head * 0x9e3779b97f4a7c15ull) >> 56) ^ last;
    while (seen[at].used) {
      if (seen[at].head == head && seen[at].last == last) return "two slots for one call";
      at = (at + 1) & 255;
    }
    seen[at] = {head, last, true};
  }
  for (int i = 1; i <= s.StationCount; ++i) {
    char kind = s.Stations[i][core::rec::kKind - 1];
    if (static_cast<unsigned char>(kind) < ' ') return "control character as record kind";
  }
  return {};
}

}  // namespace vorntest
