#pragma once
// Weather alarms on received weather reports.

#include <string>

struct Program;

namespace devices {

// text: laid out like a station record. colour becomes 12 when the report raises an alarm.
void WxAlarmCheck(Program& p, const std::string& text, int& colour);

}  // namespace devices
