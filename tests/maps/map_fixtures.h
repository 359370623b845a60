/*
 * Builds the text files that map tests load. Both writers collect lines in the order the format
 * fixes and make the directory. CrLf then joins the lines for one write.
 */
#pragma once
// Small map lists and map files written into a test's program directory.

#include <string>
#include <vector>

#include "core/files.h"
#include "core/program.h"
#include "support/test_program.h"

namespace maps::testing {

// The last line gets its line end too; no lines give an empty text.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A list with the given default view and entries ("NAME,lat,lon,extent").
inline void WriteList(vorntest::TestProgram& t, const std::string& suffix, const std::string& range,
                      const std::vector<std::string>& entries,
                      const std::string& first_line_tail = "") {
  // The fixed text is 21 characters long, so a tail such as DEFAULT falls past the fourteenth
  // character, where that word counts.
  std::vector<std::string> lines = {"39.0 Default latitude" + first_line_tail,
                                    "77.0 Default longitude",
                                    range + " Default range",
                                    "0 unused",
                                    "a comment line",
                                    "* BEGIN *"};
  for (const std::string& e : entries) lines.push_back(e + ", description");
  t->platform.Disk().MakeDirectory("MAPLISTS");
  t.WriteFile("MAPLISTS\\MAPLIST." + suffix, CrLf(lines));
}

// A plain-format map with one polyline per (colour, points) pair.
inline void WriteMap(vorntest::TestProgram& t, const std::string& name, double lat, double lon,
                     double scale,
                     const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& lines,
                     const std::vector<std::string>& labels = {}) {
  std::vector<std::string> out = {std::to_string(lat) + " lat",
                                  std::to_string(lon) + " lon",
                                  std::to_string(scale) + " scale",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "Plain"};
  // Points 0,0 and 0,-1 can't be used here: they would read as the pen-up and end markers. A pair
  // {2, {{10,20}}} becomes 0,0 then 2 line then 10,20.
  for (const auto& [colour, points] : lines) {
    out.push_back("0,0");
    out.push_back(std::to_string(colour) + " line");
    for (const auto& [x, y] : points) out.push_back(std::to_string(x) + "," + std::to_string(y));
  }
  // The reader takes the line after 0,-1 as part of the end marker, so labels start one line
  // later.
  out.push_back("0,-1");
  out.push_back("0 end");
  for (const std::string& l : labels) out.push_back(l);
  t->platform.Disk().MakeDirectory("MAPS");
  t.WriteFile("MAPS\\" + name, CrLf(out));
}

}  // namespace maps::testing
