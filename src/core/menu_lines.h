#pragma once
// The menu lines of the map screen.

struct Program;

namespace core {

// Redraws the menu lines over the map (after the labels).
void ShowMenuLines(Program& p);

}  // namespace core
