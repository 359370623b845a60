#pragma once
// Settings and counts of other parts that the list pages show. Read here in one place, so a
// page never reaches into another part's state by itself.

#include <string>

#include "core/program.h"
#include "display/plot.h"

namespace stations {

// The text foreground colour rows return to after a coloured row.
inline int DefaultTextColour(const Program& p) { return p.config.DefaultTextColour & 15; }
// The 30-foot position filter that keeps all weather and DF data.
inline bool FinePosFilterOn(const Program& p) { return core::IsOn(p.config.FinePosFilter); }
// Whether the log is written to disk.
inline bool LogToDiskOn(const Program& p) { return core::IsOn(p.config.LogToDisk); }
// Records in the track memory (0..160).
inline int TrackPointsHeld(const Program& p) { return display::TrackPoints(p); }
// Rows the message lines take at the bottom of a list page.
inline int MessageRows(const Program& p) { return p.config.InCount + p.config.OutCount; }
// DX spot slot 0..9 (70 characters, or empty).
inline std::string DxSpot(const Program& p, int slot) {
  return slot >= 0 && slot < decode::kDxSpots ? p.decode.DxSpots[static_cast<size_t>(slot)]
                                              : std::string();
}

}  // namespace stations
