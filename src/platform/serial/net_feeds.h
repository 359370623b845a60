#pragma once
// Devices reached over the network that carry text lines:
// - "feed:HOST:PORT [pass=CODE] [filter=FILTER...]": a server of the network that carries the
//   same monitor lines as the air. It logs in with "user CALL pass CODE vers vorn VERSION
//   filter FILTER" once the program has set its call (MYCALL) and gone to converse mode, drops
//   the server's "#" comment lines and passes the rest on as monitor lines. Without a valid
//   code (CODE -1, the default) it is receive-only and refuses converse lines with a notice.
// - "gpsd:HOST[:PORT]": a GPS daemon (port 2947) asked for the raw NMEA sentences, which it
//   hands on as a serial GPS would; its JSON reports are dropped.

#include <memory>
#include <string>

#include "core/platform.h"
#include "platform/serial/text_tnc.h"

namespace platform {

struct FeedOptions {
  std::string host_port;
  std::string pass = "-1";
  std::string filter;
};

// "HOST:PORT pass=CODE filter=r/38.9/-76.5/50 t/p" -> the options; false when malformed.
bool ParseFeedOptions(const std::string& text, FeedOptions& options, std::string& error);

class FeedTnc : public core::SerialPort {
 public:
  FeedTnc(std::unique_ptr<core::SerialPort> link, FeedOptions options, std::string version);

  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view bytes) override;
  core::LineControl SetDtr(bool) override { return core::LineControl::Unsupported; }
  core::LineControl SetRts(bool) override { return core::LineControl::Unsupported; }
  void Close() override { link_->Close(); }
  bool Failed() const override { return link_->Failed(); }
  // The pass code is the operator's secret: it is never shown.
  std::string Describe() const override { return "feed:" + options_.host_port; }
  int WaitHandle() const override { return link_->WaitHandle(); }
  bool Sending() const override { return link_->Sending(); }
  bool Connecting() override { return link_->Connecting(); }

  bool ReceiveOnly() const;
  const TextTnc& Tnc() const { return tnc_; }

 private:
  void Transmit(const std::string& text);
  void Receive();

  std::unique_ptr<core::SerialPort> link_;
  FeedOptions options_;
  std::string version_;
  TextTnc tnc_;
  bool logged_in_ = false;
  std::string partial_;  // a line from the server not yet ended
};

class GpsdPort : public core::SerialPort {
 public:
  explicit GpsdPort(std::unique_ptr<core::SerialPort> link);

  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view) override { return !link_->Failed(); }
  core::LineControl SetDtr(bool) override { return core::LineControl::Unsupported; }
  core::LineControl SetRts(bool) override { return core::LineControl::Unsupported; }
  void Close() override { link_->Close(); }
  bool Failed() const override { return link_->Failed(); }
  std::string Describe() const override { return "gpsd:" + link_->Describe(); }
  int WaitHandle() const override { return link_->WaitHandle(); }
  bool Sending() const override { return link_->Sending(); }
  bool Connecting() override { return link_->Connecting(); }

 private:
  void Receive();

  std::unique_ptr<core::SerialPort> link_;
  bool watching_ = false;
  std::string partial_;
  std::string out_;
};

}  // namespace platform
