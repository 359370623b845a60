#include "radio/tnc.h"

#include "core/program.h"

namespace radio {

// No TNC support yet: the station runs without a port.
void OpenPorts(Program&) {}
int TncBytesWaiting(Program&) { return 0; }
void PollTnc(Program&) {}
void DiscardTncInput(Program&) {}
void ExitTnc(Program&) {}
void TncTerminal(Program&, const std::string&, const std::string&) {}

}  // namespace radio
