#pragma once
// Weather alarms and the weather display.

#include <string>

struct Program;

namespace devices {

// The weather display mode (WX DISPLAYS JustWXalways) is on.
bool WxDisplayMode(const Program& p);

// text: laid out like a station record. colour becomes 12 when the report raises an alarm.
void WxAlarmCheck(Program& p, const std::string& text, int& colour);

}  // namespace devices
