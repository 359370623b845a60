#pragma once
// What makes the program a good citizen of the machine it runs on: one instance a program
// directory, and the stop signals of a service manager or a closed terminal.

#include <filesystem>
#include <string>

namespace platform {

// Holds an exclusive lock on the program directory's lock file for as long as it lives.
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another program holds the directory (or the lock file cannot be made); `error`
  // says which.
  bool Acquire(const std::filesystem::path& dir, std::string& error);

 private:
  int fd_ = -1;
};

// SIGTERM and SIGHUP (and SIGINT when `interrupt_too`) ask the program to stop; the main loop
// then leaves as the operator's "X" does.
void InstallStopSignals(bool interrupt_too);
bool StopSignalled();

}  // namespace platform
