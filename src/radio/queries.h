#pragma once
// Queries the operator sends: a general query to every station within a radius of the map
// cursor, or a directed query to one station. The text waits as the deferred packet and
// leaves with the next schedule display.

#include <string>

struct Program;

namespace radio {

// The XMT menu's "Q".
void SendQuery(Program& p);

// An answer is a callsign, not a radius, when it is not empty and its number is less than
// ten a character beyond the first: N0CALL, W1AW, 9A1AA and 05 are calls; 100, 64 and 5 radii.
bool QueryIsCall(const std::string& answer);
// ":" + the addressee in 9 characters + ":?VORN" + what is asked for.
std::string DirectedQuery(const std::string& call, const std::string& asked);
// The letters after ":?VORN" for a menu key ("H" gets the station asked about).
std::string DirectedLetters(const std::string& key, const std::string& about);
// "?VORN?" + latitude, east-positive longitude and radius as numbers print.
std::string GeneralQuery(double lat, double lon_west, double radius_mi);

}  // namespace radio
