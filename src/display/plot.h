#pragma once
// Plotting stations on the map.

struct Program;

namespace display {

// Stores CurRecord into Stations at CurStation and draws it.
void StoreAndPlot(Program& p);

}  // namespace display

namespace display {

// Draws every station in the table on the map (after a map drawing).
void RedrawStations(Program& p);

}  // namespace display
