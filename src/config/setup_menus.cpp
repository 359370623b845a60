#include "config/setup_menus.h"

namespace config {

// Stand-in until the set-up menus land.
void CallsignFormatsMenu(Program&) {}

}  // namespace config
