#include "devices/weather.h"

#include "core/program.h"

namespace devices {

// Weather reports are not decoded yet: they are only named and dropped.
void RawWxPacket(Program& p, const std::string&, const std::string&, int, int) {
  p.core.WhereAmI = "rawuii";
  p.core.PacketTrace = "WX:";
}

void PositionlessWx(Program& p, const std::string&, int) { p.core.PacketTrace = "WX:"; }

}  // namespace devices
