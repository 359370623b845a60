#pragma once
// "sim": a TNC inside the program. It speaks the command interface the station uses (Ctrl-C
// gives "cmd:", commands are taken and echoed while ECHO is on, "UN " answers the unproto
// setting), takes every converse-mode line as one transmitted packet and logs it with the
// path in force, and delivers monitor lines from a traffic file at the pace of their time
// offsets, looping, so that a demonstration station has a living channel.
//
// Traffic file: one monitor line per line, preceded by its offset in seconds from the start
// of the loop and a blank ("12.5 N0ABC>APVORN,WIDE:>status"). "#" starts a comment line;
// "loop SECONDS" sets the length of one round (default: last offset + 60). Offsets run from 0
// to 86400 (a line outside is skipped) and a round lasts at least a second and at most a day
// past its last line; monitor lines are at most 256 bytes.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/platform.h"
#include "platform/serial/text_tnc.h"

namespace platform {

class SimTnc : public core::SerialPort {
 public:
  // traffic_file is a program-directory path; a missing file gives a silent channel.
  SimTnc(core::Platform& platform, const std::string& traffic_file);
  ~SimTnc() override;
  SimTnc(const SimTnc&) = delete;
  SimTnc& operator=(const SimTnc&) = delete;

  int BytesWaiting() override;
  std::string Read(int max_bytes) override;
  bool Write(std::string_view bytes) override;
  core::LineControl SetDtr(bool on) override;
  core::LineControl SetRts(bool on) override;
  void Close() override { tnc_.Output().clear(); }
  bool Failed() const override { return false; }
  std::string Describe() const override { return "sim"; }
  // A timer that becomes readable when the next monitor line is due or bytes wait.
  int WaitHandle() const override { return timer_; }

  bool Converse() const { return tnc_.Converse(); }
  // Packets sent in converse mode, as "MYCALL>DEST,PATH:text".
  const std::vector<std::string>& SentPackets() const { return sent_; }
  // A setting by its full command name ("MYCALL", "UNPROTO", "ECHO", ...); "" if never set.
  std::string Setting(const std::string& name) const { return tnc_.Setting(name); }
  int TrafficLines() const { return static_cast<int>(traffic_.size()); }

 private:
  struct Traffic {
    double at = 0;
    std::string line;
  };
  void LoadTraffic(const std::string& traffic_file);
  void Deliver();
  void ArmTimer();
  void Queue(const std::string& text);
  void Transmit(const std::string& text);

  core::Platform& platform_;
  TextTnc tnc_;
  bool dtr_ = true, rts_ = true;
  std::vector<Traffic> traffic_;
  double period_ = 0;
  size_t next_ = 0;
  double round_start_ = -1;     // Elapsed() at which the current round began
  std::deque<Traffic> echoes_;  // own packets heard back from a digipeater
  std::vector<std::string> sent_;
  std::string log_file_;
  int timer_ = -1;
};

}  // namespace platform
