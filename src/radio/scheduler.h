#pragma once
// The transmit schedule and the one road of every packet to the TNC.

#include <string>

struct Program;

namespace radio {

void ScheduleTick(Program& p);
void SampleChannelLoad(Program& p);
// Hands one packet line to the TNC (converse mode) and sounds the send tone.
void SendToTnc(Program& p, const std::string& text);

}  // namespace radio
