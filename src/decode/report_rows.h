#pragma once
// The one-row reports a decoder leaves on screen: the changed row of an open list page, the
// help row otherwise, and the activity marker of the VIEW page.

#include <string>

struct Program;

namespace decode {

// line: a heard line (tag " Bcn") or a station record (tag " Pos"); scroll_offset: the first
// row of the list on screen. The row shows on the status page ("LSL") for " Bcn" and on the
// positions page ("POS") for " Pos"; elsewhere the help row (or the VIEW marker) shows it.
void ShowListRow(Program& p, const std::string& line, const std::string& tag, int scroll_offset);
// The same for CurStation's record (" Pos") or CurHeard's line (" Bcn").
void ShowListRow(Program& p, const std::string& tag);

// On the VIEW page, frames the row above the prompt row in the colour: queries 4, TNC
// identification beacons 6, gated packets 12.
void ViewMarker(Program& p, int colour);

}  // namespace decode
