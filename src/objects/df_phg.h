#pragma once
// The PHG, DFS, range and DF bearing extensions of a station record: reading them, the
// operator's entries that write them, and what station drawing draws from them: DF bearing
// lines and PHG circles.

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

// Only the course and speed of the extension, as ReadExtension gives them: a drawing that
// needs no more of it builds none of its texts.
struct Motion {
  double course = 0, speed = 0;
};
Motion ReadMotion(std::string_view record);

struct Reach {
  double direction = 0;  // degrees, 0 = omni
  double miles = 10;
};
// The reach of a "PHGphgd", "DFSshgd" or "Rngnnnn" text; anything else reaches 10 miles.
// A DFS text reaches further the weaker its signal only while the DF plot draws.
Reach PhgRange(const Program& p, std::string_view text);

struct Pixel {
  int x = 0, y = 0;
};
// The screen point at a bearing (degrees true) and distance (miles) from a position; a bearing
// of 0 is the position itself.
Pixel PointAtBearing(Program& p, double bearing, double miles, double lat, double lon);

// An operator's heading answer ("45", "45M" magnetic, "350R" relative to the vehicle) as three
// digits of degrees true.
std::string HeadingFromAnswer(Program& p, const std::string& answer);
// Asks for a PHG (kind 1) or DFS (kind 0) extension and writes it into the record.
void EnterPhg(Program& p, int kind, std::string& record);
// Asks for a DF bearing (or an omni report) and writes it into the record.
void EnterDfReport(Program& p, std::string& record);

// INPUT DF, INPUT PwrHtGain and INPUT MY Heading on the own record, which is then plotted.
void EnterOwnDfReport(Program& p);
void EnterOwnPhg(Program& p);
void EnterOwnHeading(Program& p);

// Steps of station drawing for one station already placed at (SymbolX, SymbolY).
void DrawDfLine(Program& p, std::string_view record, const Extension& ext, double lat, double lon);
void DrawPhgCircle(Program& p, std::string_view record, const Extension& ext, double lat,
                   double lon, int colour);

}  // namespace objects
