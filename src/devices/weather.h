#pragma once
// Weather reports heard from other stations: raw weather-station lines and positionless
// weather reports.

#include <string>

struct Program;

namespace devices {

// A raw weather-station line; data starts at column data_start. Decoding ends with it.
void RawWxPacket(Program& p, const std::string& src_call, const std::string& line, int data_start,
                 int info_length);
// "_" + time stamp + weather fields from a station we know; colon: the header's ":".
void PositionlessWx(Program& p, const std::string& line, int colon);

}  // namespace devices
