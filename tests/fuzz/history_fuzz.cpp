// Feeds arbitrary files to the replay: history files, backups and NMEA captures (the first
// byte picks the kind, the call to follow and a few replay keys), drawn on the map as they
// are read. Then the history round trip: every record read, written as the history writer
// writes it and read again, is the same record.

#include <cstdint>
#include <string>
#include <vector>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "maps/maplist.h"
#include "stations/backup.h"
#include "stations/replay.h"
#include "stations/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto lines = vornfuzz::SplitLines(input);
  vornfuzz::Station st;
  Program& p = st.p;
  static const int kModes[] = {0, -1, 13, 0};
  p.stations.ReplayMode = kModes[data[0] & 3];
  std::vector<std::string> keys;
  if (data[0] & 4)
    keys = {"Q", "1", "\r"};  // follow one call
  else
    keys = {"\r"};
  static const char* const kReplayKeys[] = {"D", "C", "F", "S"};
  if (data[0] & 8) keys.push_back(kReplayKeys[(data[0] >> 4) & 3]);
  st.platform.PushKeys(keys);
  try {
    maps::LoadMapList(p);
    stations::ReplayTracks(p, &lines);
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  st.Check(input);
  if (p.core.Stations[core::kMaxStations].size() != core::kRecordWidth)
    vornfuzz::Fault("the replayed record is not a record", input);

  for (const auto& line : lines) {
    bool plain = true;
    for (unsigned char c : line) plain = plain && c >= 32;
    if (!plain) continue;  // the writer blanks control characters
    std::string record = stations::RecordFromFile(line);
    std::string written = core::RTrim(record);
    if (stations::RecordFromFile(written) != record)
      vornfuzz::Fault("a history record changed when read back: " + record, input);
  }
  return 0;
}
