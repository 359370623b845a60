#pragma once
// Packet decoding: one received monitor line into the station table.

#include <string>

struct Program;

namespace decode {

void DecodePacket(Program& p, std::string line);

}  // namespace decode
