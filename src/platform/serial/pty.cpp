// A pseudo-terminal standing for a port, so that another program can be the device.

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/serial/fd_port.h"
#include "platform/serial/ports.h"

namespace platform {

std::unique_ptr<core::SerialPort> OpenPty(std::string& error) {
  int master = -1, slave = -1;
  char name[256] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    error = std::string("pty: ") + std::strerror(errno);
    return nullptr;
  }
  // Raw at once: a cooked slave would echo our own commands back and translate line ends
  // before the other program has set the line up.
  termios tio{};
  if (::tcgetattr(slave, &tio) == 0) {
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(slave, TCSANOW, &tio);
  }
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  // The other program finds the port by this line (and by the notice on screen).
  std::fprintf(stderr, "vorn: pseudo-terminal %s is open for the device\n", name);
  std::fflush(stderr);
  // Holding the slave end keeps the master from hanging up while the other program is not
  // (or no longer) attached; it may come and go.
  return std::make_unique<FdPort>(master, FdPort::Kind::PtyMaster, name, slave);
}

}  // namespace platform
