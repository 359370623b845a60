#pragma once
// The TNC port: opening the ports, setting up the TNC, the receive loop, restoring at quit.

#include <string>

struct Program;

namespace radio {

void OpenPorts(Program& p);
// Bytes waiting on the TNC port while it is in TNC mode; 0 when closed or handed elsewhere.
int TncBytesWaiting(Program& p);
// Drains the TNC port line by line into the decoder.
void PollTnc(Program& p);
// Drops whatever the TNC sent before we were ready.
void DiscardTncInput(Program& p);
// Restores the TNC's own settings at quit.
void ExitTnc(Program& p);
// Terminal mode to the TNC ("T") or to the GPS through the HSP cable ("G"); notice: the text
// that announced it, such as the TNC's "*** CONNECTED to" line.
void TncTerminal(Program& p, const std::string& kind, const std::string& notice);

}  // namespace radio
