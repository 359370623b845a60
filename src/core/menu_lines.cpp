#include "core/menu_lines.h"

namespace core {

// Stand-in until the key dispatch lands: no menu lines yet.
void ShowMenuLines(Program&) {}

}  // namespace core
