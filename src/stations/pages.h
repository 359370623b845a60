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

#include <string>

namespace stations {

// Scrolls a positions, list or all-stations page: key "G" top, "I" up, "Q" down.
void ScrollListPage(Program& p, char key);
// The station display filter ("DoW" shows weather stations only; "" none).
void SetDisplayFilter(Program& p, const std::string& code);
// Over the map while a display filter is active.
void ShowFilterBanner(Program& p);

}  // namespace stations
