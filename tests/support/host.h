#pragma once
// Small helpers for tests that reach outside the program: files read whole, paths quoted for
// a shell, and a TCP listener on the loopback for the program to connect to.

#include <filesystem>
#include <string>

namespace vorntest {

// The whole file, or "" when it cannot be read.
std::string Slurp(const std::filesystem::path& path);
// The path in single quotes, for a shell command line.
std::string Quote(const std::filesystem::path& path);

// A loopback listener on a free port. A backlog of 0 leaves connects unanswered once the
// queue is full (a peer that never answers).
class Listener {
 public:
  explicit Listener(int backlog = 1);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // "127.0.0.1:PORT".
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  // The next connection within the time, or -1.
  int Accept(double seconds = 3);

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vorntest
