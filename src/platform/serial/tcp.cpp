// A device reached over TCP, for example a TNC behind a serial-to-network server. The connect
// never blocks: the port says it is connecting until the peer answers, each address having
// its own time-out, and the caller looks at it again from its loop.

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/serial/fd_port.h"
#include "platform/serial/ports.h"

namespace platform {

namespace {

constexpr auto kConnectWait = std::chrono::seconds(3);
// Bytes written before the connect completes are kept for it, up to this many.
constexpr size_t kMostEarlyBytes = 64 * 1024;

struct Address {
  sockaddr_storage addr{};
  socklen_t len = 0;
  int family = 0, type = 0, protocol = 0;
};

class TcpPort : public core::SerialPort {
 public:
  TcpPort(std::string name, std::vector<Address> addresses)
      : name_(std::move(name)), addresses_(std::move(addresses)) {
    Advance();
  }
  ~TcpPort() override { Close(); }
  TcpPort(const TcpPort&) = delete;
  TcpPort& operator=(const TcpPort&) = delete;

  int BytesWaiting() override {
    Advance();
    return link_ ? link_->BytesWaiting() : 0;
  }
  std::string Read(int max_bytes) override {
    Advance();
    return link_ ? link_->Read(max_bytes) : std::string();
  }
  bool Write(std::string_view bytes) override {
    Advance();
    if (link_) return link_->Write(bytes);
    if (failed_) return false;
    if (early_.size() + bytes.size() <= kMostEarlyBytes) early_.append(bytes);
    return true;
  }
  core::LineControl SetDtr(bool) override { return core::LineControl::Unsupported; }
  core::LineControl SetRts(bool) override { return core::LineControl::Unsupported; }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (link_) link_->Close();
  }
  bool Failed() const override { return failed_ || (link_ && link_->Failed()); }
  std::string Describe() const override { return name_; }
  int WaitHandle() const override { return link_ ? link_->WaitHandle() : -1; }
  bool Sending() const override { return link_ && link_->Sending(); }
  const std::string& Reason() const { return reason_; }
  bool Connecting() override {
    Advance();
    return !link_ && !failed_;
  }

 private:
  // Moves the connect on as far as it goes without waiting.
  void Advance() {
    while (!link_ && !failed_) {
      if (fd_ < 0 && !Start()) return;
      pollfd pfd{fd_, POLLOUT, 0};
      if (::poll(&pfd, 1, 0) > 0) {
        int so_error = 0;
        socklen_t len = sizeof so_error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &so_error, &len);
        if (so_error == 0) return Connected();
        reason_ = std::strerror(so_error);
        GiveUp();
        continue;
      }
      if (std::chrono::steady_clock::now() < deadline_) return;
      reason_ = "no answer";
      GiveUp();
    }
  }

  // Begins with the next address; false when none is left (the port has failed then) or the
  // connect is under way.
  bool Start() {
    while (next_ < addresses_.size()) {
      const Address& a = addresses_[next_++];
      fd_ = ::socket(a.family, a.type | SOCK_NONBLOCK | SOCK_CLOEXEC, a.protocol);
      if (fd_ < 0) {
        reason_ = std::strerror(errno);
        continue;
      }
      deadline_ = std::chrono::steady_clock::now() + kConnectWait;
      if (::connect(fd_, reinterpret_cast<const sockaddr*>(&a.addr), a.len) == 0 ||
          errno == EINPROGRESS)
        return true;
      reason_ = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
    }
    failed_ = true;
    return false;
  }

  void GiveUp() {
    ::close(fd_);
    fd_ = -1;
  }

  void Connected() {
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    link_ = std::make_unique<FdPort>(fd_, FdPort::Kind::Socket, name_);
    fd_ = -1;
    if (!early_.empty()) link_->Write(early_);
    early_.clear();
  }

  std::string name_;
  std::vector<Address> addresses_;
  size_t next_ = 0;
  int fd_ = -1;  // the socket while its connect is under way
  std::chrono::steady_clock::time_point deadline_;
  std::unique_ptr<FdPort> link_;
  bool failed_ = false;
  std::string early_;
  std::string reason_ = "no address";
};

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
  std::vector<Address> addresses;
  for (addrinfo* ai = list; ai; ai = ai->ai_next) {
    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address a;
    std::memcpy(&a.addr, ai->ai_addr, ai->ai_addrlen);
    a.len = ai->ai_addrlen;
    a.family = ai->ai_family, a.type = ai->ai_socktype, a.protocol = ai->ai_protocol;
    addresses.push_back(a);
  }
  ::freeaddrinfo(list);
  auto port = std::make_unique<TcpPort>(name, std::move(addresses));
  if (port->Failed()) {
    error = name + ": " + port->Reason();
    return nullptr;
  }
  return port;
}

}  // namespace platform
