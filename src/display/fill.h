#pragma once
// The flood fill of a glyph: the adapter's PAINT (fill up to the border colour, starting
// nowhere when the start is the border) kept within a square around the symbol point. A
// glyph's shape lies well inside it, so the result is the same; a shape a map line has broken
// open cannot run over the whole map, and no screen-sized scratch is needed per fill.

#include "core/raster.h"

namespace display {

constexpr int kFillReach = 31;

void FillNear(core::Raster& screen, int x, int y, int fill, int border, int cx, int cy,
              int reach = kFillReach);

}  // namespace display
