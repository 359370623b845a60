#pragma once
// "kiss:tcp:HOST:PORT" and "kiss:/dev/ttyUSB0[@SPEED]": a KISS modem or TNC presented to the
// program as the text TNC it expects. The commands it writes (MYCALL, UNPROTO, CONVERSE, ...)
// are kept as a TNC keeps them and answered; each converse-mode line leaves as one AX.25 UI
// frame from MYCALL to the unproto destination over its path; each UI frame heard becomes a
// monitor line. Other frames, bad addresses and torn frames are skipped and counted.

#include <deque>
#include <memory>
#include <string>

#include "core/platform.h"
#include "platform/serial/kiss.h"
#include "platform/serial/text_tnc.h"

namespace platform {

class KissTnc : public core::SerialPort {
 public:
  explicit KissTnc(std::unique_ptr<core::SerialPort> link);

  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view bytes) override;
  core::LineControl SetDtr(bool on) override { return link_->SetDtr(on); }
  core::LineControl SetRts(bool on) override { return link_->SetRts(on); }
  void Close() override { link_->Close(); }
  bool Failed() const override { return link_->Failed(); }
  std::string Describe() const override { return "kiss:" + link_->Describe(); }
  int WaitHandle() const override { return link_->WaitHandle(); }
  bool Sending() const override { return link_->Sending(); }
  bool Connecting() override { return link_->Connecting(); }

  // Frames heard that were not passed on (not UI, bad addresses, torn or damaged).
  int Skipped() const { return decoder_.Skipped() + skipped_; }
  // Converse lines that could not become a frame (an address AX.25 cannot carry).
  int Refused() const { return refused_; }
  const TextTnc& Tnc() const { return tnc_; }

 private:
  void Transmit(const std::string& text);
  void Receive();

  std::unique_ptr<core::SerialPort> link_;
  TextTnc tnc_;
  kiss::Decoder decoder_;
  std::deque<std::string> held_;  // monitor lines heard in command mode
  int port_ = 0;                  // the radio port chosen by the last selector
  bool dual_port_ = false;        // the program chose ports: mark lines with theirs
  int skipped_ = 0;
  int refused_ = 0;
};

}  // namespace platform
