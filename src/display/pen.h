#pragma once
// The drawing-string language every symbol glyph is written in: a pen moved over the raster by
// letter commands with optional numbers (U D L R E F G H moves, M x,y, the B and N prefixes,
// C colour, TA rotation). One unit is one pixel; there is no scale or aspect correction.

#include <string_view>

#include "core/raster.h"

namespace display {

// Where a pen went while one was attached: the box of every point it moved to, and whether
// a move went to a point of the screen rather than by an offset. A drawing that did neither is
// the same wherever it starts.
struct PenExtent {
  int low_x = 0, low_y = 0, high_x = 0, high_y = 0;
  bool placed = false;
};

struct Pen {
  int x = 0, y = 0;
  int colour = 15;
  int angle = 0;    // degrees, counter-clockwise on the screen; applies to every later move
  int forced = -1;  // when 0..15, every stroke and fill takes this colour (the greyed form)
  // The turn of the angle last used, so that each move does not work it out again.
  int turned_angle = 0;
  double turn_cos = 1, turn_sin = 0;
  PenExtent* extent = nullptr;  // follows the moves when set

  int Ink(int wanted) const { return forced >= 0 ? forced : wanted; }
};

// Runs the commands from the pen's current point. Unknown letters are skipped with their
// numbers, so a damaged glyph file draws a wrong shape but never fails.
void Draw(core::Raster& screen, Pen& pen, std::string_view commands);

}  // namespace display
