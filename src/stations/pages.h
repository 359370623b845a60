#pragma once
// The station list pages: positions, heard (hourly counts), status texts, the log, the
// digipeater paths and the VIEW buffer; the live packet row and the refresh of one changed
// row. Every page is the frame of prompts.h with the list from row 6.

#include <string>
#include <string_view>

#include "stations/just.h"
#include "stations/lists.h"

struct Program;

namespace stations {

// The colour of a station's row by its kind, alarm flag and Mic-E message code.
int RowColour(std::string_view line);
// Prints a list row at the cursor and moves to the next row; a marked record ("T", "A", "S",
// "R" in column 10) takes its mark's colour.
void PrintListRow(Program& p, std::string_view line, int colour);

void ShowPositions(Program& p);
// The positions page without its list: frame, title, headers and footer.
void ShowPositionsFrame(Program& p);
void ShowHeard(Program& p);
void ShowStatus(Program& p);
void ShowLog(Program& p);
// An empty search lists the page in view; otherwise every station whose path holds it.
void ShowDigiPaths(Program& p, const std::string& search);
void ShowViewBuffer(Program& p);
// The page of the ten last DX spots.
void ShowDxSpots(Program& p);

// Shows a received line on the bottom row from the column, unless something else owns it.
void ShowLivePacket(Program& p, std::string_view text, int column);
// A station's line changed: reprint its row when its page is on screen, else show it on the
// help row. tag is " Bcn" for a Heard line, " Pos" for a station record.
void RefreshListRow(Program& p, std::string_view text, const std::string& tag, int first_row);

// Shows one station (its call and record) on the rows above the prompt row.
void ShowStation(Program& p, int slot);

// The hourly cells of a StationHourly line as the heard page prints them.
std::string HourlyCells(std::string_view hourly);

// Draws the page named by CurPage again (the map for any page that is not a list).
void RedrawPage(Program& p);

}  // namespace stations
