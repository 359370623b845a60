#pragma once
// Overlays and grids drawn over the map: the outlines of the maps in the list, overlay files
// of fixed points from POS\, the Maidenhead grid with the cursor's locator, CAPgrids and range
// rings.

#include <string>

struct Program;

namespace maps {

// Outline of one map-list entry (range as MapExtent); the overlap pass fills the smaller maps.
void MapBorders(Program& p, double lon, double lat, double range, const std::string& name,
                bool overlap);
// MapBorders for every entry of the map list.
void DrawMapBorders(Program& p, bool overlap);
// The colour of a map's outline by its range: successive doublings cycle through 9 to 15.
int BorderColour(double range);
// The two help rows of the border display (only while it is on).
void BorderBanner(Program& p);
// While the border display is on, SPACE ends it and "]" / "[" show smaller or larger maps;
// true when the key was taken.
bool BorderKey(Program& p, char key);

// The six-character Maidenhead locator; longitude west positive.
std::string Locator(double lat, double lon);
// Maidenhead lines (when draw is set) and the cursor's locator at row 4.
void GridSquares(Program& p, bool draw);

bool CapGridEnabled(const Program& p);
// CAPgrid outlines, cells and cell numbers for a map of the given range.
void CapGrid(Program& p, double range);

// Range rings (ring mode non-zero) and the bearing and distance from the centre to the cursor.
void RangeRings(Program& p, int mode);
// Great-circle distance in nautical miles and bearing in degrees; longitudes west positive.
double DistanceNm(double lat1, double lon1, double lat2, double lon2);
double BearingDeg(double lat1, double lon1, double lat2, double lon2);

// OVERLAYS menu and the PLOTS CAPgrids, Grid-sq and RngRngs entries; each returns the map's
// redraw code.
int OverlaysMenu(Program& p);
int CapGridsEntry(Program& p);
int GridSquaresEntry(Program& p);
int RangeRingsEntry(Program& p);

}  // namespace maps
