/*
 * Serves the GPS first, then the weather station, each pass.
 */
#include "devices/ports.h"

#include "devices/nmea.h"
#include "devices/weather.h"

namespace devices {

void DevicesTick(Program& p) {
  GpsTick(p);
  WxTick(p);
}

}  // namespace devices
