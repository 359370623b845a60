#pragma once
// Set-up and control menus: SETUP (Alt-S) with its DF, GPS, MODES and OTHER menus, CONTROLS
// with FILTERS and BANDS, FILE PRINT, the CALLSIGN FORMATS menu, and the settings line.
// Changes live in memory until SETUP "SAVE" writes the configuration.

#include <string>

struct Program;

namespace config {

// SETUP. Returns "SAVE" when the caller is to write the configuration, "DoPos" when the
// screen was laid out again (the caller shows the positions page), otherwise "".
std::string SetupMenu(Program& p);
// CONTROLS (C without a hooked station).
void ControlsMenu(Program& p);
// FILE Print.
void PrintMenu(Program& p);
// The CALLSIGN FORMATS menu (from FEATURES Calls).
void CallsignFormatsMenu(Program& p);
// The settings line (row ScreenRows - 2).
void ShowSettingsLine(Program& p);
// The settings line's text, as ShowSettingsLine writes it.
std::string SettingsLineText(const Program& p);

}  // namespace config
