#pragma once
// The text command interface of a TNC, for the devices that stand in for one (the simulator,
// a KISS modem, an internet feed): Ctrl-C gives "cmd:", commands are taken, kept and echoed
// while ECHO is on, a setting asked without a value is answered, and in converse mode each
// line is one packet to send.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Removes and returns up to max_bytes from the front of `bytes`.
std::string TakeFront(std::string& bytes, int max_bytes);

class TextTnc {
 public:
  // Called with each converse-mode line (a packet to send).
  using Transmit = std::function<void(const std::string& text)>;

  explicit TextTnc(Transmit transmit);

  // The bytes the program wrote.
  void Write(std::string_view bytes);
  // Text for the program (answers, monitor lines); dropped when the buffer is full, as a
  // real TNC's small buffer loses lines the program does not read.
  void Queue(std::string_view text);
  std::string& Output() { return out_; }
  // Takes up to max_bytes of the output, as the program reads the port.
  std::string Take(int max_bytes) { return TakeFront(out_, max_bytes); }

  bool Converse() const { return converse_; }
  // A setting by its full command name ("MYCALL", "UNPROTO", "ECHO", ...); "" if never set.
  std::string Setting(const std::string& name) const;
  // Command lines taken in command mode, as received (the last thousand).
  const std::vector<std::string>& Commands() const { return commands_; }

 private:
  void TakeByte(char c);
  void EndLine();
  void Command(const std::string& line);

  Transmit transmit_;
  std::string out_;
  std::string line_;
  bool converse_ = false;
  std::map<std::string, std::string> settings_;
  std::vector<std::string> commands_;
};

// "VORR30 VIA WIDE,RELAY" -> the destination and the digipeaters in order.
void SplitUnproto(const std::string& setting, std::string& dest, std::vector<std::string>& digis);

}  // namespace platform
