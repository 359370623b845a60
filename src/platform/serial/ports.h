#pragma once
// The kinds of device a COM name can stand for. Each returns nullptr with a reason when the
// device cannot be had; none of them ever blocks for long or raises a signal.

#include <memory>
#include <string>

#include "core/platform.h"

namespace platform {

// A serial device node: raw 8N1 at the given speed, no flow control, modem lines through
// the modem-control ioctls (reported unsupported where the device has none).
std::unique_ptr<core::SerialPort> OpenTty(const std::string& path, int baud, std::string& error);
// "HOST:PORT" over TCP.
std::unique_ptr<core::SerialPort> OpenTcp(const std::string& host_port, std::string& error);
// A fresh pseudo-terminal; another program opens the name it tells (Describe()) and
// becomes the device.
std::unique_ptr<core::SerialPort> OpenPty(std::string& error);

// Speed constant for a rate in bits per second; false when termios has none.
bool BaudConstant(int baud, unsigned& speed);

}  // namespace platform
