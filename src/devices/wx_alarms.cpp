#include "devices/wx_alarms.h"

#include "core/program.h"

namespace devices {

// No alarm limits are checked yet.
void WxAlarmCheck(Program&, const std::string&, int&) {}

}  // namespace devices
