#include "maps/draw.h"

#include "core/console.h"
#include "core/program.h"

namespace maps {

void SetMapDefaults(Program&) {}

void DrawMap(Program& p) {
  core::ClearScreen(p);
  p.core.CurPage = " MP";
  p.core.MapNeedsRedraw = false;
}

std::string PointerEvent(Program&) { return {}; }

}  // namespace maps
