#include "display/symbols.h"

#include "core/program.h"

namespace display {

// Stand-in until the symbol tables land: a small box in the symbol's colour.
void DrawSymbol(Program& p, int x, int y, char, char, int colour) {
  p.platform.Screen().Box(x - 2, y - 2, x + 2, y + 2, colour);
}

}  // namespace display
