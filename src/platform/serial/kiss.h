#pragma once
// KISS framing and the AX.25 UI frames it carries, both ways: what a KISS modem or TNC
// speaks, and the monitor lines the decoder reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kiss {

constexpr uint8_t kFend = 0xC0, kFesc = 0xDB, kTfend = 0xDC, kTfesc = 0xDD;

// One data frame for the port (0-15), escaped and between FENDs.
std::string Frame(int port, std::string_view payload);

// Collects frames from a byte stream that may split them anywhere.
class Decoder {
 public:
  struct Data {
    int port = 0;
    std::string payload;
  };
  // The data frames completed by these bytes; other frame types and damaged frames are
  // counted in Skipped().
  std::vector<Data> Feed(std::string_view bytes);
  int Skipped() const { return skipped_; }

 private:
  std::string frame_;
  bool in_frame_ = false;
  bool escaped_ = false;
  bool damaged_ = false;
  int skipped_ = 0;
};

struct Address {
  std::string call;  // upper case, at most 6 characters
  int ssid = 0;      // 0-15
  bool repeated = false;
};

// "N0CALL-7" -> call and SSID; nothing for what AX.25 cannot carry.
std::optional<Address> ParseAddress(std::string_view text);
std::string AddressText(const Address& a);

// A UI frame (command, control 0x03, PID 0xF0) from `source` to `dest` over `digis`; nothing
// when an address cannot be carried or there are more than 8 digipeaters.
std::optional<std::string> UiFrame(const std::string& source, const std::string& dest,
                                   const std::vector<std::string>& digis, std::string_view info);

struct Packet {
  Address dest, source;
  std::vector<Address> digis;
  std::string info;
};

// The UI frame in an AX.25 payload; nothing for other frames and bad addresses.
std::optional<Packet> ParseUi(std::string_view payload);

// "SOURCE>DEST,DIGI1*,DIGI2:info" as a TNC's monitor shows it: the last digipeater that
// repeated the packet is marked "*"; line ends in the information become blanks.
std::string MonitorLine(const Packet& packet);

}  // namespace platform::kiss
