#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// A signal handler can only leave a mark; this one flag is the program's only state outside
// Program, and the main loop reads it through Platform::CloseRequested.
volatile std::sig_atomic_t stop_signalled = 0;

extern "C" void OnStopSignal(int) { stop_signalled = 1; }

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::Acquire(const std::filesystem::path& dir, std::string& error) {
  std::filesystem::path file = dir / "vorn.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = "another vorn is already running on " + dir.string();
    ::close(fd);
    return false;
  }
  // The holder's process number, for whoever wonders which program it is.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t n = ::write(fd, pid.data(), pid.size());
  }
  fd_ = fd;
  return true;
}

void InstallStopSignals(bool interrupt_too) {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  if (interrupt_too) ::sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() { return stop_signalled != 0; }

}  // namespace platform
