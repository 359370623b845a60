#pragma once
// NMEA sentences: the own GPS on the TNC port and raw GPS lines heard in packets.

#include <string>

struct Program;

namespace devices {

// k: the column before the "$" (0 for an own GPS line, the header's ":" for a packet); call:
// the 9-character call of the station the sentence belongs to.
void ParseNmea(Program& p, std::string& line, int k, const std::string& call);

}  // namespace devices
