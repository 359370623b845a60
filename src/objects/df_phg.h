#pragma once
// The PHG, DFS, range and DF bearing extensions of a station record, and what station drawing
// draws from them: DF bearing lines and PHG circles.

#include <string>
#include <string_view>

struct Program;

namespace objects {

struct Extension {
  double course = 0;
  std::string course_text = "000";
  double speed = 0;
  std::string speed_text = "000";
  std::string bearing;  // DF bearing report: columns 46-48
  std::string nrq;      // and its N, R, Q digits, columns 50-52
  int comment_column = 46;
  std::string phg = "PHG5130";
};

// The extension of a record; symbol is the record's table and code characters.
Extension ReadExtension(std::string_view record, std::string_view symbol);

// Steps of station drawing for one station already placed at (SymbolX, SymbolY).
void DrawDfLine(Program& p, std::string_view record, const Extension& ext, double lat, double lon);
void DrawPhgCircle(Program& p, std::string_view record, const Extension& ext, double lat,
                   double lon, int colour);

}  // namespace objects
