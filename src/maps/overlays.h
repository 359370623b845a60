#pragma once
// Overlays and grids drawn over the map: map borders, the CAPgrid, range
// rings and the OVERLAYS menu.  Stand-ins for now that draw nothing.

struct Program;

namespace maps {

// Outlines of the maps in the list (overlap: only those overlapping the view).
void DrawMapBorders(Program& p, bool overlap);
void BorderBanner(Program& p);
bool CapGridEnabled(const Program& p);
void CapGrid(Program& p, double range);
void RangeRings(Program& p, int mode);
// OVERLAYS menu and the PLOTS CAPgrids, Grid-sq and RngRngs entries; each
// returns the map's redraw code.
int OverlaysMenu(Program& p);
int CapGridsEntry(Program& p);
int GridSquaresEntry(Program& p);
int RangeRingsEntry(Program& p);

}  // namespace maps
