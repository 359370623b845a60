#pragma once
// The one-row reports a decoder leaves on screen: the received line and its classification on
// the bottom row, the changed row of an open list page, the help row otherwise, and the
// activity marker of the VIEW page.
//
// While lines are decoded these are only noted (Report...); ShowPacketReports draws what the
// last lines left once the receive loop has drained the port. The Show... forms draw at once,
// for callers outside the receive loop.

#include <string>
#include <string_view>

struct Program;

namespace decode {

// line: a heard line (tag " Bcn") or a station record (tag " Pos"); scroll_offset: the first
// row of the list on screen. The row shows on the status page ("LSL") for " Bcn" and on the
// positions page ("POS") for " Pos"; elsewhere the help row (or the VIEW marker) shows it.
void ShowListRow(Program& p, const std::string& line, std::string_view tag, int scroll_offset);
// The same for CurStation's record (" Pos") or CurHeard's line (" Bcn").
void ShowListRow(Program& p, std::string_view tag);

// On the VIEW page, frames the row above the prompt row in the colour: queries 4, TNC
// identification beacons 6, gated packets 12.
void ViewMarker(Program& p, int colour);

void ReportListRow(Program& p, const std::string& line, std::string_view tag, int scroll_offset);
void ReportViewMarker(Program& p, int colour);
// The received line on the bottom row from column 6.
void ReportLivePacket(Program& p, const std::string& line);
// PacketTrace at column 2 of the bottom row.
void ReportTrace(Program& p);
// The received line on the VIEW page, on the row above the bottom row from column 2.
void ReportViewLine(Program& p, const std::string& text);

// Draws what the decoded lines left on screen and forgets it. The receive loop calls it after
// its last line.
void ShowPacketReports(Program& p);

}  // namespace decode
