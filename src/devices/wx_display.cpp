#include "devices/wx_display.h"

namespace devices {

// Stand-ins until weather reports land: no values, no alarm.
WxValues WxFields(const Program&, std::string_view) { return {}; }
void WxAlarmCheck(Program&, std::string_view, int&) {}

}  // namespace devices
