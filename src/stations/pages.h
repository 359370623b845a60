#pragma once
// The station list pages.

#include <string>

struct Program;

namespace stations {

void ShowPositions(Program& p);
// Shows one station (the alarm station) on the page in view.
void ShowStation(Program& p, int slot);
// Re-orders the lists by latest time.
void OrderLists(Program& p);
// A received packet on the bottom row from the column.
void ShowLivePacket(Program& p, const std::string& text, int column);

}  // namespace stations
