#include "objects/df_phg.h"

#include <algorithm>
#include <cmath>

#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/draw.h"
#include "maps/projection.h"

namespace objects {

using core::InStr;
using core::Mid;
using core::SetMid;
using core::Val;

namespace {

constexpr double kDegreesPerRadian = 57.3;
constexpr double kMilesPerDegree = 60;
// Screen radius of a reach: miles times PixelsPerDegree over this.
constexpr double kMilesPerDegreeUnit = 51;
// Beyond this a circle cannot touch the screen in any useful way.
constexpr double kLargestRadius = 20000;

// Colours of the DF plot by signal strength 0 to 9: the weakest reports get the dimmest.
constexpr int kStrengthColours[10] = {8, 1, 9, 7, 3, 11, 5, 13, 4, 12};

// One digit 0 to 9 of a number the operator typed.
int Digit(double value) { return static_cast<int>(std::clamp(std::trunc(value), 0.0, 9.0)); }

// A line answer: the typed value, or fallback when the answer was empty.
double Ask(Program& p, const std::string& question, double fallback, bool& answered) {
  std::string answer;
  double number = fallback;
  std::string prompt = question;
  core::PromptInput(p, answer, number, prompt);
  answered = !answer.empty();
  return number;
}

// A PHG, DFS or range text starts here: the head is one of the three-letter runs of
// "PHG/DFS/Rng". Most records hold a course or nothing there, which the first letter tells.
[[gnu::always_inline]] inline bool ReachHead(std::string_view head) {
  if (head.size() != 3) return false;
  switch (head[0]) {
    case 'P':
    case 'H':
    case 'G':
    case '/':
    case 'D':
    case 'F':
    case 'S':
    case 'R': return InStr("PHG/DFS/Rng", head) > 0;
    default: return false;
  }
}

// A course or speed field padded to its three columns.
[[gnu::always_inline]] inline double MotionValue(std::string_view text) {
  // Three digits, as a course or speed nearly always is, are their own value.
  auto digit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
  if (digit(text[0]) && digit(text[1]) && digit(text[2]))
    return static_cast<double>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
  if (text[0] == '%' || text[1] == '%' || text[2] == '%') return 0.0;
  // Otherwise Val's number: blanks, then digits up to the first other character. Only a sign,
  // a tab, a point or an exponent there need Val itself.
  size_t i = 0;
  while (i < 3 && text[i] == ' ') ++i;
  const size_t first = i;
  int value = 0;
  for (; i < 3 && digit(text[i]); ++i) value = value * 10 + (text[i] - '0');
  if (i == 3) return value;
  const char next = text[i];
  if (next == '.' || next == 'e' || next == 'E') return Val(text);
  if (i == first && (next == '+' || next == '-' || next == '\t')) return Val(text);
  return value;
}

bool IsMotionSeparator(std::string_view separator) {
  return separator == "/" || separator == "@" || separator == "1";
}

}  // namespace

Motion ReadMotion(std::string_view record) {
  Motion motion;
  if (record.size() >= 44) {
    // A whole record, as drawn: the separator first, which most comments fail.
    const char* c = record.data() + 37;
    if (c[3] != '/' && c[3] != '@' && c[3] != '1') return motion;
    if (ReachHead({c, 3})) return motion;
    motion.course = MotionValue({c, 3});
    motion.speed = MotionValue({c + 4, 3});
    if (c[3] == '1') motion.speed += 1000;
    return motion;
  }
  std::string_view separator = core::MidView(record, 41, 1);
  if (ReachHead(core::MidView(record, 38, 3)) || !IsMotionSeparator(separator)) return motion;
  // Separator at column 41: the course columns before it are all there.
  char speed[3] = {' ', ' ', ' '};
  std::string_view speed_field = core::MidView(record, 42, 3);
  std::copy(speed_field.begin(), speed_field.end(), speed);
  motion.course = MotionValue(core::MidView(record, 38, 3));
  motion.speed = MotionValue({speed, 3});
  if (separator == "1") motion.speed += 1000;
  return motion;
}

Extension ReadExtension(std::string_view record, std::string_view symbol) {
  // Read in place, as every station drawing reads one. The fields are padded with blanks, so
  // the record's own trailing blanks make no difference to them.
  // Each text is written over its default one, which has its width: no string operations.
  auto put = [](std::string& to, std::string_view text, size_t len) {
    to.resize(len, ' ');
    for (size_t i = 0; i < len; ++i) to[i] = i < text.size() ? text[i] : ' ';
  };
  auto padded = [&](std::string& to, int column, size_t len) {
    put(to, core::MidView(record, column, static_cast<int>(len)), len);
  };
  Extension ext;
  std::string_view head = core::MidView(record, 38, 3);
  std::string_view separator = core::MidView(record, 41, 1);
  if (ReachHead(head)) {
    padded(ext.phg, 38, 7);
  } else if (IsMotionSeparator(separator)) {
    put(ext.phg, "PHG3020", 7);
    padded(ext.course_text, 38, 3);
    padded(ext.speed_text, 42, 3);
    ext.course = MotionValue(ext.course_text);
    ext.speed = MotionValue(ext.speed_text);
    if (separator == "1") ext.speed += 1000;
  } else {
    ext.comment_column = 38;
  }
  // A DF report: something beyond column 51 says the record holds one.
  if (!symbol.empty() && symbol.back() == '\\' && core::RTrimView(record).size() > 51) {
    ext.bearing = core::MidView(record, 46, 3);
    ext.nrq = core::MidView(record, 50, 3);
  }
  if (ext.course == 0) put(ext.course_text, "000", 3);
  if (ext.speed == 0) put(ext.speed_text, "000", 3);
  return ext;
}

Reach PhgRange(const Program& p, std::string_view text) {
  Reach reach;
  std::string head = Mid(text, 1, 3);
  int kind = head.size() == 3 ? InStr("PHG/DFS/Rng", head) : 0;
  if (kind == 9) {
    reach.miles = Val(Mid(text, 4, 4));
    return reach;
  }
  if (kind != 1 && kind != 5) return reach;
  // Worked through for "PHG3130": 3 squared is 9 watts, height digit 1 is 20 feet, 3 dB is a
  // factor of about 2, and the range comes to about 6.2 miles. Digit 0 counts as 0.8, which keeps
  // the division below from meeting zero.
  double power = std::pow(Val(Mid(text, 4, 1)), 2);
  // In mode 2 a stronger signal gives a smaller circle: digit 9 yields 10 / 81, digit 0 yields
  // 12.5.
  if (power < 1) power = 0.8;
  // A DF report's digit is its signal strength, not a power.
  if (kind == 5) power = p.display.PhgMode == 2 ? 10 / power : 10;
  std::string height_char = Mid(text, 5, 1);
  int e = height_char.empty() ? 0 : static_cast<unsigned char>(height_char[0]) - 48;
  double height = e > 0 && e < 21 ? 10 * std::pow(2.0, e) : 10;
  double gain = std::pow(10.0, Val(Mid(text, 6, 1)) / 10);
  reach.direction = std::min(Val(Mid(text, 7, 1)) * 45, 360.0);
  reach.miles = std::sqrt(2 * height * std::sqrt(power * gain / 20));
  return reach;
}

Pixel PointAtBearing(Program& p, double bearing, double miles, double lat, double lon) {
  const auto& m = p.maps;
  if (bearing != 0) {
    miles = std::min(miles, 8.0 * m.ViewRange);
    double a = (90 - bearing) / kDegreesPerRadian;
    double cos_lat = m.CosViewLat != 0 ? m.CosViewLat : 1;
    lat += std::sin(a) * miles / kMilesPerDegree;
    // Longitude grows westward here, so a point to the east has a smaller value: 60 miles at
    // bearing 90 takes off one degree where the cosine is 1.
    lon -= std::cos(a) * miles / (cos_lat * kMilesPerDegree);
  }
  return {maps::ProjectX(p, lon), maps::ProjectY(p, lat)};
}

std::string HeadingFromAnswer(Program& p, const std::string& answer) {
  char last = answer.empty() ? ' ' : answer.back();
  double n = Val(answer.substr(0, answer.empty() ? 0 : answer.size() - 1));
  double heading = 0;
  if (last == 'R') {
    double own = p.devices.OwnHeading;
    if (own != 0) {
      heading = n + own;
    } else {
      std::string shown = "X";
      double unused = 0;
      std::string prompt = "Vehicle HEADING is ZERO!  Use INPUT-MY-HEADING to set!";
      core::PromptInput(p, shown, unused, prompt);
      core::AlertSound(p, 1);
      p.platform.Pause(2);
    }
  } else if (last == 'M') {
    heading = n + p.config.MagVariation;
  } else {
    heading = Val(answer);
  }
  // 350 relative to an own heading of 20 gives 370, which becomes 10. Exactly 360 stays, because 0
  // would be read as no bearing.
  if (heading > 360) heading -= 360;
  // A westerly variation can take a small bearing below north; it stays a compass bearing.
  if (heading < 0) heading += 360;
  return core::FixedNumber(heading, 3);
}

void EnterPhg(Program& p, int kind, std::string& record) {
  int power = 3, height = 1, gain = 3, direction = 0;
  bool answered = false;
  if (kind == 1) {
    double watts = Ask(p, "XMIT power in watts [10]", 10, answered);
    // PhgRange squares this digit again, so 50 watts is stored as 7 and read back as 49.
    if (answered) power = std::min(static_cast<int>(std::sqrt(std::max(watts, 0.0))), 9);
  } else {
    power = Digit(Ask(p, "Signal strength 0-9 (0 means not heard)", 0, answered));
  }
  double feet = Ask(p, "Height-Above-Average-Terrain in feet [20]", 20, answered);
  // The reverse of PhgRange's height, rounded to the nearest doubling of 10 feet: 80 gives log2(8)
  // = 3, and 30 gives 2, read back as 40. Zero or less has no logarithm and takes digit 0.
  if (answered) height = feet > 0 ? Digit(std::trunc(std::log2(feet / 10) + 0.5)) : 0;
  gain = Digit(Ask(p, "Antenna GAIN in dB [3]", gain, answered));
  double degrees = Ask(p, "Direction of your best horizon (0=omni, 360=north, etc)", 0, answered);
  if (answered) direction = Digit(degrees / 45 + 0.5);

  std::string text = std::string(kind == 1 ? "PHG" : "DFS") + std::to_string(power) +
                     std::to_string(height) + std::to_string(gain) + std::to_string(direction);
  record = core::PadTo(record, core::kRecordWidth);
  // An area object's extension columns hold its shape.
  if (Mid(record, core::rec::kSymCode, 1) == "l") return;
  std::string head = Mid(record, 38, 3);
  if (head != "PHG" && head != "DFS" && Mid(record, 41, 1) != "/") {
    // The comment moves over to make room; what passes column 80 is lost.
    SetMid(record, 46, Mid(record, 38));
  }
  // The seven characters and the slash fill columns 38 to 45; an extension already there is
  // replaced without moving the comment.
  SetMid(record, 38, text + "/");
}

void EnterDfReport(Program& p, std::string& record) {
  std::string answer;
  double unused = 0;
  std::string prompt = "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)";
  core::PromptInput(p, answer, unused, prompt);
  record = core::PadTo(record, core::kRecordWidth);
  if (answer == "0") {
    EnterPhg(p, 0, record);
    // Blanks columns 46 to 52, where the bearing and quality of an earlier report may stand and
    // where ReadExtension looks for them.
    SetMid(record, 45, "/       /");
    return;
  }
  if (answer.empty()) return;
  std::string bearing = HeadingFromAnswer(p, answer);
  if (bearing == "000") return;
  std::string key;
  core::AskKey(p, key, "Enter Quality (1 to 8) [8]");
  std::string quality = key.empty() ? "8" : key.substr(0, 1);
  if (quality < "0" || quality > "9") quality = "?";
  // The range digit is a power of two in miles: a view range of 32 gives 5, and DrawDfLine draws 2
  // to the power 5. The small addition keeps a logarithm that falls just short of a whole number
  // from losing a step.
  int range = static_cast<int>(
      std::clamp(std::floor(std::log2(std::max(1.0f, p.maps.ViewRange)) + 0.00001), 0.0, 9.0));
  SetMid(record, core::rec::kSymCode, "\\");
  SetMid(record, 45, "/" + bearing + "/9" + std::to_string(range) + quality + "/DFreport");
  double now = p.platform.Seconds();
  p.objects.DfBeamTime = now;
  // The own position report carries the bearing: send it now and back off from 5 seconds.
  p.radio.NextPositionTime = now;
  p.radio.PositionInterval = 5;
}

namespace {

// The own record, changed by `change`, stored and drawn again.
template <typename Change>
void ChangeOwnRecord(Program& p, Change change) {
  auto& s = p.core;
  // The change works on a padded copy of slot 0. Even when it alters nothing, as after an empty
  // answer, the copy is stored and drawn again.
  s.CurStation = 0;
  s.CurRecord = core::PadTo(s.Stations[0], core::kRecordWidth);
  change(s.CurRecord);
  display::StoreAndPlot(p, s.CurStation, s.CurRecord);
  maps::ShowCursor(p);
}

}  // namespace

void EnterOwnDfReport(Program& p) {
  ChangeOwnRecord(p, [&](std::string& record) { EnterDfReport(p, record); });
}

void EnterOwnPhg(Program& p) {
  ChangeOwnRecord(p, [&](std::string& record) { EnterPhg(p, 1, record); });
}

void EnterOwnHeading(Program& p) {
  std::string answer;
  double unused = 0;
  std::string prompt = "Your Vehicle heading (End with M for magnetic)";
  core::PromptInput(p, answer, unused, prompt);
  if (answer.empty()) return;
  std::string heading = HeadingFromAnswer(p, answer);
  p.devices.OwnHeading = Val(heading);
  ChangeOwnRecord(p, [&](std::string& record) { SetMid(record, core::rec::kComment, heading); });
}

void DrawDfLine(Program& p, std::string_view record, const Extension& ext, double lat, double lon) {
  if (Mid(record, core::rec::kSymCode, 1) != "\\") return;
  double bearing = Val(ext.bearing);
  int nrq = static_cast<int>(Val(ext.nrq));
  if (bearing <= 0 || nrq < 1 || !core::IsOn(p.maps.FeatureHeadings)) return;
  // Only the last two digits count: 958 becomes 58, so range digit 5 and quality 8. A quality of 3
  // would set 2 * 3 = 6 of the 16 style bits.
  int v = nrq - 100 * (nrq / 100);
  int range = v / 10;
  int quality = v - 10 * range;
  // The better the bearing, the longer the dashes; 8 and above is solid.
  uint16_t style = quality >= 8 ? 0xFFFF : static_cast<uint16_t>((1u << (2 * quality)) - 1);
  Pixel end = PointAtBearing(p, bearing, std::pow(2.0, range), lat, lon);
  const auto& d = p.display;
  p.platform.Screen().Line(d.SymbolX, d.SymbolY, end.x, end.y, 14, style);
}

void DrawPhgCircle(Program& p, std::string_view, const Extension& ext, double lat, double lon,
                   int colour) {
  const int mode = p.display.PhgMode;
  if (mode == 0) return;
  Reach reach = PhgRange(p, ext.phg);
  Pixel centre{p.display.SymbolX, p.display.SymbolY};
  // A directional antenna reaches further its way: the circle leans a third of its radius.
  if (reach.direction != 0) centre = PointAtBearing(p, reach.direction, reach.miles / 3, lat, lon);
  double radius = reach.miles * p.maps.PixelsPerDegree / kMilesPerDegreeUnit;
  // The test is negated so that a radius that is not a number is turned away too, before it is
  // rounded to an integer.
  if (!(radius >= 0 && radius < kLargestRadius)) return;
  int r = static_cast<int>(std::lround(radius));
  auto& screen = p.platform.Screen();
  if (mode == 2) {
    int shade = kStrengthColours[std::clamp(p.objects.DfStrength, 0, 9)];
    screen.Circle(centre.x, centre.y, r, shade);
    // The fill starts at the centre, so it is left out when the centre lies off the screen; the
    // outline is still drawn.
    if (centre.x >= 0 && centre.x < screen.Width() && centre.y >= 0 && centre.y < screen.Height())
      screen.Paint(centre.x, centre.y, shade, shade);
    return;
  }
  if (mode == 3 && ext.phg.starts_with("DFS")) return;
  screen.Circle(centre.x, centre.y, r, colour);
}

}  // namespace objects
