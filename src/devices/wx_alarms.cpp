#include "devices/wx_alarms.h"

namespace devices {

// Stand-in until the weather alarms land: the mode is off.
bool WxDisplayMode(const Program&) { return false; }

}  // namespace devices
