#pragma once
// Set-up and control menus.

struct Program;

namespace config {

// The CALLSIGN FORMATS menu (from FEATURES Calls).
void CallsignFormatsMenu(Program& p);

}  // namespace config
