#pragma once
// The devices on the serial ports, as the main loop serves them.

struct Program;

namespace devices {

// Every pass of the main loop: the GPS on the second port or behind the HSP switch, and the
// weather station's reading once per period. Takes only what is waiting; never waits.
void DevicesTick(Program& p);

}  // namespace devices
