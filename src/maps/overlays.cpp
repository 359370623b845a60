#include "maps/overlays.h"

namespace maps {

// The overlays come with their own change; until then they draw nothing and
// their menu entries ask for no redraw (code 5).
void DrawMapBorders(Program&, bool) {}
void BorderBanner(Program&) {}
bool CapGridEnabled(const Program&) { return false; }
void CapGrid(Program&, double) {}
void RangeRings(Program&, int) {}
int OverlaysMenu(Program&) { return 5; }
int CapGridsEntry(Program&) { return 5; }
int GridSquaresEntry(Program&) { return 5; }
int RangeRingsEntry(Program&) { return 5; }

}  // namespace maps
