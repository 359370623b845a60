#pragma once
// Weather alarms and the weather display.

struct Program;

namespace devices {

// The weather display mode (WX DISPLAYS JustWXalways) is on.
bool WxDisplayMode(const Program& p);

}  // namespace devices
