// A device reached over TCP, for example a TNC behind a serial-to-network server.

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial/fd_port.h"
#include "platform/serial/ports.h"

namespace platform {

namespace {

constexpr int kConnectWait_ms = 3000;

// Connects one address without blocking longer than the wait; the socket or -1.
int ConnectOne(const addrinfo& ai, std::string& reason) {
  int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  if (::connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      reason = std::strerror(errno);
      ::close(fd);
      return -1;
    }
    pollfd pfd{fd, POLLOUT, 0};
    int ready = ::poll(&pfd, 1, kConnectWait_ms);
    int so_error = 0;
    socklen_t len = sizeof so_error;
    if (ready <= 0) {
      reason = "no answer";
      ::close(fd);
      return -1;
    }
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &so_error, &len);
    if (so_error != 0) {
      reason = std::strerror(so_error);
      ::close(fd);
      return -1;
    }
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

std::unique_ptr<core::SerialPort> OpenTcp(const std::string& host_port, std::string& error) {
  auto colon = host_port.rfind(':');
  std::string name = "tcp:" + host_port;
  if (colon == std::string::npos || colon == 0 || colon + 1 == host_port.size()) {
    error = name + ": expected tcp:HOST:PORT";
    return nullptr;
  }
  std::string host = host_port.substr(0, colon);
  std::string service = host_port.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
    error = name + ": " + ::gai_strerror(rc);
    return nullptr;
  }
  std::string reason = "no address";
  int fd = -1;
  for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) fd = ConnectOne(*ai, reason);
  ::freeaddrinfo(list);
  if (fd < 0) {
    error = name + ": " + reason;
    return nullptr;
  }
  return std::make_unique<FdPort>(fd, FdPort::Kind::Socket, name);
}

}  // namespace platform
