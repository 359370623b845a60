#pragma once
// A SerialPort over a non-blocking file descriptor: a tty, a pseudo-terminal master or a
// socket. Loss of the device (end of file, EIO, hang-up) closes the port and marks it
// failed, so the caller can report it and open the device again later. Writing never waits:
// what a full device cannot take yet is handed on by later calls.

#include <chrono>
#include <string>

#include "core/platform.h"

namespace platform {

class FdPort : public core::SerialPort {
 public:
  enum class Kind { Tty, PtyMaster, Socket };
  FdPort(int fd, Kind kind, std::string description, int extra_fd = -1);
  ~FdPort() override;
  FdPort(const FdPort&) = delete;
  FdPort& operator=(const FdPort&) = delete;

  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view bytes) override;
  core::LineControl SetDtr(bool on) override;
  core::LineControl SetRts(bool on) override;
  void Close() override;
  bool Failed() const override { return failed_; }
  std::string Describe() const override { return description_; }
  int WaitHandle() const override { return fd_; }
  bool Sending() const override { return !pending_.empty(); }

 private:
  void Fail();
  // Writes what the device takes now; false when it failed.
  bool Send(std::string_view& bytes);
  // Hands on what waits from earlier writes; false when the device failed.
  bool Flush();
  core::LineControl SetLine(int bit, bool on);

  int fd_ = -1;
  int extra_fd_ = -1;  // the pty's own slave end, held open so the master never hangs up
  Kind kind_;
  std::string description_;
  bool failed_ = false;
  std::string pending_;  // written bytes the device has not taken yet
  std::chrono::steady_clock::time_point stalled_since_;
};

}  // namespace platform
