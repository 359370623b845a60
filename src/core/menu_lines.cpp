/*
 * Redraws the menu as one status line in colour 12.
 */
#include "core/menu_lines.h"

#include "core/program.h"
#include "stations/prompts.h"

namespace core {

void ShowMenuLines(Program& p) { stations::ShowStatusLine(p, stations::kCommandLine, 12); }

}  // namespace core
