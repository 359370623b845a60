#pragma once
// Mic-E reports: latitude, message bits and longitude flags in the six destination characters,
// longitude, speed, course and symbol as offset characters in the information field.
// DecodeMicE rewrites the line into a plain position report with time stamp.

#include <string>
#include <string_view>

#include "decode/packet.h"

struct Program;

namespace decode {

// The message words, ten characters each, by message index 0..7.
constexpr std::string_view kMicEMessages =
    "Off duty..Enroute...In ServiceReturning.Committed.Special...Priority..EMERGENCY!";

// Leaves the beacon text (">Mic-e: ..." or ">TH-D7:>...") in pk.mic_e_comment and the
// telemetry ("T#MIC,..." or "" for none) in pk.mic_e_telemetry. dest6 is read before the line
// is rewritten, so it may be a view into it.
void DecodeMicE(Program& p, Packet& pk, std::string_view dest6);

}  // namespace decode
