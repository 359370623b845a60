#include "platform/serial/devices.h"

namespace platform {

std::unique_ptr<core::SerialPort> OpenDevice(core::Platform&, const std::string& device, int,
                                             std::string& error) {
  error = "no serial device support for " + device;
  return nullptr;
}

}  // namespace platform
