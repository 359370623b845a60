/*
 * Puts the shared command text on the map screen's status line.
 */
#include "maps/menu_lines.h"

#include "core/program.h"
#include "core/prompts.h"

namespace maps {

void ShowMenuLines(Program& p) { core::ShowStatusLine(p, core::kCommandLine, 12); }

}  // namespace maps
