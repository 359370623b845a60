#pragma once
// METAR and TAF observations from a text file into the stations that stand for weather sites
// (symbol "W", the call the site's identifier without its first letter).

#include <string>
#include <vector>

struct Program;

namespace devices {

// WX "GetMETAR": asks for the file (METAR.TXT unless named) and updates the matching sites.
void ImportMetar(Program& p);
// The lines of an observation file into the weather sites; returns METARs and TAFs taken.
struct MetarCounts {
  int metars = 0;
  int tafs = 0;
};
MetarCounts ImportMetarLines(Program& p, const std::vector<std::string>& lines);
// A METAR temperature group (" 15", "M02") at column as 3-digit degrees Fahrenheit.
std::string MetarTemp(const std::string& line, int column);

}  // namespace devices
