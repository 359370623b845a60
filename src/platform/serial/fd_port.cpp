#include "platform/serial/fd_port.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace platform {

namespace {

// A device that takes no bytes for this long is treated as full: the rest of the write is
// lost, as it would be on a port without flow control, but the program goes on.
constexpr int kWriteWait_ms = 1000;
constexpr int kReadChunk = 16 * 1024;

}  // namespace

FdPort::FdPort(int fd, Kind kind, std::string description, int extra_fd)
    : fd_(fd), extra_fd_(extra_fd), kind_(kind), description_(std::move(description)) {}

FdPort::~FdPort() { Close(); }

void FdPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  if (extra_fd_ >= 0) ::close(extra_fd_);
  fd_ = extra_fd_ = -1;
}

void FdPort::Fail() {
  failed_ = true;
  Close();
}

int FdPort::BytesWaiting() {
  if (fd_ < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) == 0 && n > 0) return n;
  pollfd pfd{fd_, POLLIN, 0};
  if (::poll(&pfd, 1, 0) > 0) {
    // Readable with nothing to read is a socket's end of file.
    if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) ||
        (kind_ == Kind::Socket && (pfd.revents & POLLIN)))
      Fail();
  }
  return 0;
}

std::string FdPort::Read(int max_bytes) {
  if (fd_ < 0 || max_bytes <= 0) return {};
  std::string out(static_cast<size_t>(std::min(max_bytes, kReadChunk)), '\0');
  for (;;) {
    ssize_t n = ::read(fd_, out.data(), out.size());
    if (n > 0) {
      out.resize(static_cast<size_t>(n));
      return out;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return {};
    // A tty without VMIN returns 0 when idle; a socket returns 0 only at its end.
    if (n == 0 && kind_ != Kind::Socket) return {};
    Fail();
    return {};
  }
}

bool FdPort::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteWait_ms);
  while (!bytes.empty()) {
    ssize_t n = kind_ == Kind::Socket ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                      : ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return true;
      pollfd pfd{fd_, POLLOUT, 0};
      if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
      if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) break;
      continue;
    }
    break;
  }
  if (!bytes.empty()) {
    Fail();
    return false;
  }
  return true;
}

core::LineControl FdPort::SetLine(int bit, bool on) {
  if (fd_ < 0) return core::LineControl::Failed;
  if (kind_ != Kind::Tty) return core::LineControl::Unsupported;
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0) return core::LineControl::Done;
  // Pseudo-terminals and some adapters have no modem lines at all.
  if (errno == ENOTTY || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
    return core::LineControl::Unsupported;
  return core::LineControl::Failed;
}

core::LineControl FdPort::SetDtr(bool on) { return SetLine(TIOCM_DTR, on); }
core::LineControl FdPort::SetRts(bool on) { return SetLine(TIOCM_RTS, on); }

}  // namespace platform
