// Feeds arbitrary files to the backup reader, loading or appending onto a station, and checks
// the tables and the round trip: what was read, saved, read into a fresh station and saved
// again, is the same file. The first byte chooses Load or Append and a table to start from.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "stations/backup.h"

namespace {

const std::string kOwnStatus = core::PadTo("N0CALL    221200 >221700zown status", 80);

void Prefill(Program& p) {
  auto& s = p.core;
  for (int i = 1; i <= 5; ++i) {
    core::NewStation(p, "F" + std::to_string(i) + "AA");
    core::SetMid(s.Stations[s.CurStation], 11, "!221200z3859.12N/07629.45W>pre");
    core::AddHeard(p, "F" + std::to_string(i) + "AA");
  }
}

std::vector<std::string> Saved(vornfuzz::Station& st, const char* name) {
  auto lines = stations::BackupLines(st.p);
  st.platform.Disk().WriteLines(name, lines);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vornfuzz::WriteInput("BAKS/FUZZ.BK", input);

  vornfuzz::Station a;
  a.p.core.Heard[0] = kOwnStatus;
  if (data[0] & 1) Prefill(a.p);
  a.p.stations.LastKey = data[0] & 2 ? "A" : "L";
  stations::LoadBackup(a.p, "FUZZ.BK");
  a.Check(input, true);
  auto first = Saved(a, "BAKS\\ROUND.BK");

  vornfuzz::Station b;
  b.p.core.Heard[0] = kOwnStatus;
  b.p.stations.LastKey = "L";
  stations::LoadBackup(b.p, "ROUND.BK");
  b.Check(input, true);
  if (b.p.core.LastError != 0) vornfuzz::Fault("a saved backup does not read back", input);
  auto second = stations::BackupLines(b.p);
  vornfuzz::SameLines(first, second, "the backup", input);
  return 0;
}
