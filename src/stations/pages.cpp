#include "stations/pages.h"

#include "core/program.h"
#include "stations/prompts.h"

namespace stations {

void ShowPositions(Program& p) { ShowPage(p, "POS", 9, 1); }
void ShowStation(Program&, int) {}
void OrderLists(Program&) {}

}  // namespace stations

namespace stations {

// Stand-ins until the list pages and the display filter land.
void ScrollListPage(Program&, char) {}
void SetDisplayFilter(Program&, const std::string&) {}
void ShowFilterBanner(Program&) {}

}  // namespace stations
