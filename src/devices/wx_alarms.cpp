#include "devices/wx_alarms.h"

#include "core/program.h"

namespace devices {

// Stand-in until the weather alarms land: the mode is off.
bool WxDisplayMode(const Program&) { return false; }

// No alarm limits are checked yet.
void WxAlarmCheck(Program&, const std::string&, int&) {}

}  // namespace devices
