#pragma once
// The entry of every received line: cleaning, the header and its filters, the duplicate rule,
// the sender's slot and the dispatch to the report decoders. Outcomes are the table updates,
// CurStation, NewRecord, PacketTrace and the plot requests in decode::State::Plot.

#include <initializer_list>
#include <string>
#include <string_view>

struct Program;

namespace decode {

// What the header check decided: drop the packet, decode it, or decode it as Mic-E.
enum class Accept { Drop, Decode, MicE };

// One packet while it is being decoded. Positions are 1-based columns of `line`; information
// position p is column colon_pos + p.
struct Packet {
  std::string line;      // modified in place while decoding
  std::string src_call;  // source call padded to 9 (an object's name once it is taken)
  int gt_pos = 0;        // length of the source call: the column before ">"
  int colon_pos = 0;     // the ":" that ends the header
  char type_char = 0;    // first information character
  Accept accept = Accept::Drop;
  char info10 = 0;  // information positions 10 and 11 as received
  char info11 = 0;
  std::string beacon_text;      // text for the beacon step
  bool beacon_seen = false;     // went down the position path without a position
  bool object_taken = false;    // turned into a report of an object
  std::string mic_e_comment;    // the comment a Mic-E report left, "" none
  std::string mic_e_telemetry;  // its telemetry values, "" none
  std::string work;             // where a decoder builds a rewritten line or a field

  int InfoLen() const { return static_cast<int>(line.size()) - colon_pos; }
  std::string Info(int from = 1, int len = -1) const;
  std::string_view InfoView(int from = 1, int len = -1) const;
  char InfoChar(int pos) const;
  // True when the information field holds `text` from position `from` on (letters in either
  // case when any_case).
  bool InfoIs(int from, std::string_view text, bool any_case = false) const;
};

// Inline, as InfoIs: the decoders ask for single characters many times a line.
inline char Packet::InfoChar(int pos) const {
  pos += colon_pos;
  if (pos < 1 || pos > static_cast<int>(line.size())) return '\0';
  return line[static_cast<size_t>(pos - 1)];
}

// Inline: the dispatch asks it many times a line.
inline bool Packet::InfoIs(int from, std::string_view text, bool any_case) const {
  int start = colon_pos + from;
  if (start < 1 || start - 1 + static_cast<int>(text.size()) > static_cast<int>(line.size()))
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = line[static_cast<size_t>(start - 1) + i];
    if (any_case && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != text[i]) return false;
  }
  return true;
}

void DecodePacket(Program& p, std::string_view line);

// Lays the parts end to end into a record of exactly 80 characters, in place. No part may lie
// in the record itself.
void AssignRecord(std::string& record, std::initializer_list<std::string_view> parts);

// Parses and checks the header; fills gt_pos, colon_pos, src_call and accept (Drop when the packet
// is dropped, with the reason in PacketTrace). Unwraps relayed packets in place.
void ParseHeader(Program& p, Packet& pk);

// The dispatch on the information field, once the sender's slot is known.
void DecodeReport(Program& p, Packet& pk);

// Carries out the plot requests of the last decoded line through StoreAndPlot: a second saved
// station, then the GPS record completed by its second line, then CurStation when its
// position changed. The receive loop calls it after every DecodePacket.
void RunPlotRequests(Program& p);

}  // namespace decode
