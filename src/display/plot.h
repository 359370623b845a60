#pragma once
// Plotting stations on the map.

struct Program;

namespace display {

// Stores CurRecord into Stations at CurStation and draws it.
void StoreAndPlot(Program& p);

}  // namespace display
