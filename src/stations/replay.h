#pragma once
// Replaying tracks on the map: history files, backups, raw NMEA captures and the track
// memory, record by record, with keys for speed, pause, labels and dots.

#include <optional>
#include <string>
#include <vector>

struct Program;

namespace stations {

// Lists the history files and asks for one into FileName (the last one by default); sets
// ReplayMode from its extension. False when there is no name.
bool ChooseReplayFile(Program& p);
// FILE "Replay": chooses a file and replays it.
void ReplayFile(Program& p);
// OPERATIONS "ReplayTrks": replays the track memory.
void ReplayTrackMemory(Program& p);
// Replays the given lines (a file) or, without lines, the track memory.
void ReplayTracks(Program& p, const std::vector<std::string>* lines);

// The station record an NMEA capture line stands for (call, then the sentence), for the
// sentences that carry a position (GGA, GLL, RMC); nullopt for any other line.
std::optional<std::string> NmeaRecord(Program& p, const std::string& line);

}  // namespace stations
