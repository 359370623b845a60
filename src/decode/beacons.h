#pragma once
// Texts that are not positions: the beacon step that keeps the heard list and the status log,
// the CQ alert and the DX spot ring.

#include "decode/packet.h"

struct Program;

namespace decode {

// The heard line of the sender takes the beacon text; a changed status text also goes to
// the status log. TNC identification beacons are only counted.
void HandleBeacon(Program& p, const Packet& pk);

// Sounds the newest status line in Morse when CwStatus is on.
void SoundStatus(Program& p);

// "Ping! " or "?CQ?", at most once in 10 s. True when it sounded (decoding then stops).
bool CqAlert(Program& p, const Packet& pk);

// "DX de " spots go into the ten-slot ring.
void StoreDxSpot(Program& p, const Packet& pk);

}  // namespace decode
