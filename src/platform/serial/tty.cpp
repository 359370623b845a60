// Serial device nodes through termios.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial/fd_port.h"
#include "platform/serial/ports.h"

namespace platform {

bool BaudConstant(int baud, unsigned& speed) {
  switch (baud) {
    case 300: speed = B300; return true;
    case 600: speed = B600; return true;
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    default: return false;
  }
}

std::unique_ptr<core::SerialPort> OpenTty(const std::string& path, int baud, std::string& error) {
  unsigned speed = 0;
  if (!BaudConstant(baud, speed)) {
    error = path + ": no such speed " + std::to_string(baud);
    return nullptr;
  }
  // O_NONBLOCK so the open does not wait for carrier; reads never block either.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    error = path + ": not a serial device (" + std::strerror(errno) + ")";
    ::close(fd);
    return nullptr;
  }
  // One program a device: the lock refuses a second vorn even when it runs as root, and
  // TIOCEXCL keeps other programs from opening it while we have it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = path + ": in use by another program";
    ::close(fd);
    return nullptr;
  }
  ::ioctl(fd, TIOCEXCL);
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, speed);
  ::cfsetospeed(&tio, speed);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
    error = path + ": cannot set line (" + std::strerror(errno) + ")";
    ::close(fd);
    return nullptr;
  }
  ::tcflush(fd, TCIOFLUSH);
  auto port = std::make_unique<FdPort>(fd, FdPort::Kind::Tty, path);
  // An opened PC port raises DTR and RTS; a device without the lines is still usable.
  port->SetDtr(true);
  port->SetRts(true);
  return port;
}

}  // namespace platform
