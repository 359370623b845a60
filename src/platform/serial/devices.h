#pragma once
// Opening the device a COM name is mapped to: a tty path, "tcp:HOST:PORT", "pty" or "sim".

#include <memory>
#include <string>

#include "core/platform.h"

namespace platform {

std::unique_ptr<core::SerialPort> OpenDevice(core::Platform& platform, const std::string& device,
                                             int baud, std::string& error);

}  // namespace platform
