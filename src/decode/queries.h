#pragma once
// Answers to other stations' queries, and the remote commands that arrive as texts: the
// weather query and the net-minimize command.

#include <string>

#include "decode/packet.h"

struct Program;

namespace decode {

// Answers "?VORN?" (the general query, spread 1, from DecodePacket) and the directed queries
// that arrive as messages ":?VORN" + letter (spread 0, from the message parser; colon_pos is
// then the column 11 before the message text). Replies that go at once are sent to the TNC;
// the others move the beacon due times forward.
void AnswerQuery(Program& p, const std::string& line, int colon_pos, const std::string& src_call,
                 int spread);

// "?WX?" to a weather station: its weather report goes out within 30 s. True when taken.
bool WeatherQuery(Program& p, const Packet& pk);

// A net-minimize command that passes its checks switches transmission off. True when taken.
bool NetMinimize(Program& p, const Packet& pk);

}  // namespace decode
