#pragma once
// The station list pages.

struct Program;

namespace stations {

void ShowPositions(Program& p);
// Shows one station (the alarm station) on the page in view.
void ShowStation(Program& p, int slot);
// Re-orders the lists by latest time.
void OrderLists(Program& p);

}  // namespace stations
