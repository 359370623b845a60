#pragma once
// Settings and counts of other parts that the list pages show. Read here in one place, so a
// page never reaches into another part's state by itself.

#include <string>

#include "core/program.h"

namespace stations {

// The text foreground colour rows return to after a coloured row.
inline int DefaultTextColour(const Program& p) { return p.config.DefaultTextColour; }
// The 30-foot position filter that keeps all weather and DF data.
inline bool FinePosFilterOn(const Program& p) { return p.config.FinePosFilter != 0; }
// Whether the log is written to disk.
inline bool LogToDiskOn(const Program& p) { return p.config.LogToDisk != 0; }
// Records in the track memory (0..160).
inline int TrackPointsHeld(const Program& p) { return p.stations.TrackPoints; }
// Rows the message lines take at the bottom of a list page.
inline int MessageRows(const Program&) { return 0; }
// DX spot slot 0..9 (70 characters, or empty).
inline std::string DxSpot(const Program&, int) { return {}; }

}  // namespace stations
