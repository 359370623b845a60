/*
 * Converts between KISS byte streams, AX.25 UI payloads and monitor text. Outgoing text passes
 * through UiFrame, which builds addresses and header, and then Frame, which escapes the result for
 * the link. Incoming bytes take the reverse path through Decoder::Feed, ParseUi and MonitorLine.
 * Only the decoder keeps state between calls, so a stream needs a decoder of its own, fed in order
 * of arrival.
 */
#include "platform/serial/kiss.h"

#include <cctype>

namespace platform::kiss {

namespace {

constexpr size_t kMaxFrame = 2048;
constexpr size_t kMaxDigis = 8;
constexpr uint8_t kUiControl = 0x03, kNoLayer3 = 0xF0;

// Writes the seven address bytes: the call padded with blanks to six, then the SSID byte.
// Characters are shifted left because bit 0 marks the end of the address list. SSID 7 with the
// high bit set and not last gives 0x60 | 0x0E | 0x80 = 0xEE.
void AppendAddress(std::string& out, const Address& a, bool high_bit, bool last) {
  for (size_t i = 0; i < 6; ++i) {
    char c = i < a.call.size() ? a.call[i] : ' ';
    out += static_cast<char>(static_cast<uint8_t>(c) << 1);
  }
  // 0b H/C 1 1 SSID(4) last: the two reserved bits stay set.
  uint8_t ssid =
      static_cast<uint8_t>(0x60 | (a.ssid << 1) | (high_bit ? 0x80 : 0) | (last ? 1 : 0));
  out += static_cast<char>(ssid);
}

// Reverses AppendAddress. The caller must make sure that seven bytes are present from `at`, as
// nothing here checks the length.
bool ReadAddress(std::string_view bytes, size_t at, Address& a, bool& last) {
  a.call.clear();
  for (size_t i = 0; i < 6; ++i) {
    auto b = static_cast<uint8_t>(bytes[at + i]);
    if (b & 1) return false;  // the end-of-address bit belongs in the SSID byte only
    char c = static_cast<char>(b >> 1);
    if (c == ' ') continue;
    if (!std::isupper(static_cast<unsigned char>(c)) &&
        !std::isdigit(static_cast<unsigned char>(c)))
      return false;
    // A skipped blank leaves the call shorter than the index: in "AB C" the C arrives at i = 3
    // with size 2 and is rejected, while trailing blanks pass.
    if (a.call.size() != i) return false;  // no blanks inside a call
    a.call += c;
  }
  if (a.call.empty()) return false;
  auto ssid = static_cast<uint8_t>(bytes[at + 6]);
  a.ssid = (ssid >> 1) & 0x0F;
  a.repeated = (ssid & 0x80) != 0;
  last = (ssid & 1) != 0;
  return true;
}

}  // namespace

std::string Frame(int port, std::string_view payload) {
  std::string out;
  out.reserve(payload.size() + 4);
  out += static_cast<char>(kFend);
  out += static_cast<char>((port & 0x0F) << 4);  // data frame
  for (char c : payload) {
    auto b = static_cast<uint8_t>(c);
    // A raw FEND in the payload would end the frame early, and a raw FESC would alter the byte
    // after it, so both become two-byte sequences.
    if (b == kFend) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfend);
    } else if (b == kFesc) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfesc);
    } else {
      out += c;
    }
  }
  out += static_cast<char>(kFend);
  return out;
}

// Partial frames and a pending escape live in the members, so a frame or an escape pair may be
// split between calls.
std::vector<Decoder::Data> Decoder::Feed(std::string_view bytes) {
  std::vector<Data> frames;
  for (char c : bytes) {
    auto b = static_cast<uint8_t>(c);
    if (b == kFend) {
      // A FEND closes one frame and opens the next, so repeated FENDs give empty frames, which are
      // dropped without being counted.
      if (in_frame_ && !frame_.empty()) {
        auto type = static_cast<uint8_t>(frame_[0]);
        // The low four bits of the type byte must be 0 for data; the high four are the port, so
        // 0x10 is data for port 1.
        if (damaged_ || (type & 0x0F) != 0 || frame_.size() < 2) {
          ++skipped_;
        } else {
          frames.push_back({type >> 4, frame_.substr(1)});
        }
      }
      frame_.clear();
      in_frame_ = true;
      escaped_ = damaged_ = false;
      continue;
    }
    if (!in_frame_) continue;  // bytes before the first FEND belong to no frame
    if (escaped_) {
      escaped_ = false;
      if (b == kTfend) {
        b = kFend;
      } else if (b == kTfesc) {
        b = kFesc;
      } else {
        // The rest of a damaged frame is still consumed, and it is counted once, at its closing
        // FEND.
        damaged_ = true;
      }
    } else if (b == kFesc) {
      escaped_ = true;
      continue;
    }
    // Bounds memory when no FEND arrives; the type byte counts towards the limit.
    if (frame_.size() >= kMaxFrame) {
      damaged_ = true;
      continue;
    }
    frame_ += static_cast<char>(b);
  }
  return frames;
}

std::optional<Address> ParseAddress(std::string_view text) {
  Address a;
  size_t dash = text.find('-');
  std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > 6) return std::nullopt;
  for (char c : call) {
    auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isupper(u) && !std::isdigit(u)) return std::nullopt;
    a.call += static_cast<char>(u);
  }
  // At most two digits are read, so the value cannot overflow: "-15" is accepted, "-16" is not.
  if (dash != std::string_view::npos) {
    std::string_view ssid = text.substr(dash + 1);
    if (ssid.empty() || ssid.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : ssid) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 15) return std::nullopt;
    a.ssid = value;
  }
  return a;
}

std::string AddressText(const Address& a) {
  return a.ssid ? a.call + "-" + std::to_string(a.ssid) : a.call;
}

std::optional<std::string> UiFrame(const std::string& source, const std::string& dest,
                                   const std::vector<std::string>& digis, std::string_view info) {
  if (digis.size() > kMaxDigis) return std::nullopt;
  auto to = ParseAddress(dest), from = ParseAddress(source);
  if (!to || !from) return std::nullopt;
  std::string out;
  // A command frame: C set in the destination, clear in the source.
  AppendAddress(out, *to, true, false);
  // The end mark goes on the source when there is no path, otherwise on the last digipeater;
  // ParseUi relies on it to find the control byte.
  AppendAddress(out, *from, false, digis.empty());
  for (size_t i = 0; i < digis.size(); ++i) {
    auto digi = ParseAddress(digis[i]);
    if (!digi) return std::nullopt;
    AppendAddress(out, *digi, false, i + 1 == digis.size());
  }
  out += static_cast<char>(kUiControl);
  out += static_cast<char>(kNoLayer3);
  out.append(info);
  return out;
}

std::optional<Packet> ParseUi(std::string_view payload) {
  Packet packet;
  size_t at = 0;
  bool last = false;
  std::vector<Address> addresses;
  while (!last) {
    // Checked before every read, this keeps ReadAddress inside the payload and stops a list
    // without an end mark after ten addresses.
    if (at + 7 > payload.size() || addresses.size() == 2 + kMaxDigis) return std::nullopt;
    Address a;
    if (!ReadAddress(payload, at, a, last)) return std::nullopt;
    addresses.push_back(a);
    at += 7;
  }
  if (addresses.size() < 2 || at + 2 > payload.size()) return std::nullopt;
  if (static_cast<uint8_t>(payload[at]) != kUiControl &&
      static_cast<uint8_t>(payload[at]) != (kUiControl | 0x10))  // UI with the poll bit
    return std::nullopt;
  if (static_cast<uint8_t>(payload[at + 1]) != kNoLayer3) return std::nullopt;
  packet.dest = addresses[0];
  packet.source = addresses[1];
  // In the source and destination the high bit is the command/response bit, not "repeated".
  packet.dest.repeated = packet.source.repeated = false;
  packet.digis.assign(addresses.begin() + 2, addresses.end());
  packet.info = std::string(payload.substr(at + 2));
  return packet;
}

std::string MonitorLine(const Packet& packet) {
  std::string line = AddressText(packet.source) + ">" + AddressText(packet.dest);
  // Starts one past the last index, so no "*" is written if nothing was repeated. With the first
  // two of three digipeaters repeated it ends as 1, marking only the second.
  size_t marked = packet.digis.size();
  for (size_t i = 0; i < packet.digis.size(); ++i)
    if (packet.digis[i].repeated) marked = i;
  for (size_t i = 0; i < packet.digis.size(); ++i)
    line += "," + AddressText(packet.digis[i]) + (i == marked ? "*" : "");
  line += ":";
  for (char c : packet.info) line += c == '\r' || c == '\n' ? ' ' : c;
  return line;
}

}  // namespace platform::kiss
