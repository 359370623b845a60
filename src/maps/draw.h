#pragma once
// Drawing the map screen: the map's polylines by colour class, the place
// labels, the cursor, the range box and the scale bar.  Station symbols go
// on top (display), grids, borders and overlays beside them (overlays.h).

#include <string>
#include <string_view>

struct Program;

namespace maps {

// The drawing defaults of a new configuration.
void SetMapDefaults(Program& p);

// The whole map screen for CurMapEntry (ChooseMap picks the entry first).
void DrawMap(Program& p);
void PlotMapLines(Program& p);
void BordersAndLabels(Program& p);
void PlotLabels(Program& p);
// A label that ends just left of (x, y), one text row per row_offset up;
// "$sc" and "#tsc" prefixes draw a symbol at the point first.
void DrawLabel(Program& p, int x, int y, std::string_view text, int row_offset, int colour);
// Erases and redraws the cursor mark and prints the cursor position.
void ShowCursor(Program& p);
void ShowRangeBox(Program& p);
void ShowScaleBar(Program& p);

// The cursor position texts: "3858.80N" and "07629.40W".
std::string LatitudeText(double lat);
std::string LongitudeText(double lon);

}  // namespace maps
