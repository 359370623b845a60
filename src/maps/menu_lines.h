#pragma once
// The menu lines of the map screen.

struct Program;

namespace maps {

// Redraws the menu lines over the map (after the labels).
void ShowMenuLines(Program& p);

}  // namespace maps
