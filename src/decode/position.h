#pragma once
// Position reports: the plain text form with or without time stamp, the compressed form, grid
// locators, and the vicinity of a digipeater for stations heard without a position. Every
// accepted report ends as the 80-character NewRecord for CurStation and a plot request.

#include <string>
#include <string_view>

#include "decode/packet.h"

struct Program;

namespace decode {

// Takes a position from the information field when there is one; otherwise leaves the
// packet's beacon text and beacon-seen mark for the beacon step.
void DecodePosition(Program& p, Packet& pk);

// Rewrites the compressed report of the line (information position 9 on) into plain text.
void DecodeCompressed(Packet& pk);

// The 18-character position text of a locator written as "[FM18LV]" or "[FM18]" (the text is
// laid over the template "[JJ55LL]"), or "" when it is not a valid locator.
std::string DecodeGridSquare(Program& p, std::string_view locator);

// Puts CurStation near its first digipeater when that one has a known position; true when it
// placed the station.
bool PlaceInVicinity(Program& p, const Packet& pk);

}  // namespace decode
