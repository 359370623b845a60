#pragma once
// Settings and counts of other parts that the list pages show. Read here in one place, so a
// page never reaches into another part's state by itself.

#include <string>

#include "core/program.h"

namespace stations {

// The text foreground colour rows return to after a coloured row.
inline int DefaultTextColour(const Program&) { return 15; }
// The 30-foot position filter that keeps all weather and DF data.
inline bool FinePosFilterOn(const Program&) { return false; }
// Whether the log is written to disk.
inline bool LogToDiskOn(const Program&) { return false; }
// Records in the track memory (0..160).
inline int TrackPointsHeld(const Program&) { return 0; }
// Rows the message lines take at the bottom of a list page.
inline int MessageRows(const Program&) { return 0; }
// DX spot slot 0..9 (70 characters, or empty).
inline std::string DxSpot(const Program&, int) { return {}; }

}  // namespace stations
