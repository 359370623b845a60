#pragma once
// AUTOTRACK: the view follows a station that would leave the screen.

struct Program;

namespace stations {

// Moves the view when (lat, lon) lies outside it, so that the position ends 80 % of the half
// size from the centre on the side it came from, and redraws the map. A position a degree of
// longitude or more away does not move the view. Returns whether the view moved.
bool KeepOnScreen(Program& p, double lat, double lon);

}  // namespace stations
