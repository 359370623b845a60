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

constexpr auto kStall = std::chrono::seconds(1);
// Bytes the device could not take yet are kept up to this many.
constexpr size_t kMostPending = 64 * 1024;
constexpr int kReadChunk = 16 * 1024;

}  // namespace

FdPort::FdPort(int fd, Kind kind, std::string description, int extra_fd)
    : fd_(fd), extra_fd_(extra_fd), kind_(kind), description_(std::move(description)) {}

FdPort::~FdPort() { Close(); }

void FdPort::Close() {
  if (fd_ >= 0) ::close(fd_);
  if (extra_fd_ >= 0) ::close(extra_fd_);
  fd_ = extra_fd_ = -1;
  pending_.clear();
}

void FdPort::Fail() {
  failed_ = true;
  Close();
}

int FdPort::BytesWaiting() {
  if (fd_ < 0) return 0;
  Flush();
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
  // Bytes from earlier writes go first; while some still wait, these wait behind them.
  if (!Flush()) return false;
  if (pending_.empty() && !Send(bytes)) return false;
  if (bytes.empty()) return true;
  if (pending_.empty()) stalled_since_ = std::chrono::steady_clock::now();
  // Beyond the bound the rest is lost, as it would be on a port without flow control.
  pending_.append(bytes.substr(0, std::min(kMostPending - pending_.size(), bytes.size())));
  return true;
}

bool FdPort::Send(std::string_view& bytes) {
  while (!bytes.empty()) {
    ssize_t n = kind_ == Kind::Socket ? ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                      : ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    Fail();
    return false;
  }
  return true;
}

bool FdPort::Flush() {
  if (fd_ < 0) return false;
  if (pending_.empty()) return true;
  std::string_view rest = pending_;
  if (!Send(rest)) return false;
  auto now = std::chrono::steady_clock::now();
  if (rest.size() < pending_.size()) {
    pending_.erase(0, pending_.size() - rest.size());
    stalled_since_ = now;
  } else if (now - stalled_since_ >= kStall) {
    // A device that took nothing for this long is treated as full: what waits is lost, but
    // the program goes on.
    pending_.clear();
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
