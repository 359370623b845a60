#include "display/plot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/clock_stamps.h"
#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "devices/wx_alarms.h"
#include "devices/wx_display.h"
#include "display/symbols.h"
#include "maps/projection.h"
#include "objects/df_phg.h"
#include "stations/autotrack.h"
#include "stations/backup.h"
#include "stations/just.h"
#include "stations/pages.h"

namespace display {

namespace {

namespace rec = core::rec;
using core::InStr;
using core::Mid;

constexpr double kDegreesPerRadian = 57.3;
// Map pixels of a distance in miles: miles x PixelsPerDegree / 51.
constexpr double kMilesPerDegreeUnit = 51;
// Nautical miles to the degree of latitude, the unit the radar range is kept in.
constexpr double kMilesPerDegree = 60;
// Coordinates farther out than this are off any screen and draw nothing.
constexpr int kFarPixels = 8000;
constexpr double kFineFilter = 0.0001;
constexpr double kCoarseFilter = 0.0007;

bool On(int sw) { return sw != 0; }

// A record cut or padded to its 80 columns, kept on the stack: a plot reads and draws records
// without making copies on the heap.
class Padded {
 public:
  explicit Padded(std::string_view text) {
    if (text.size() >= chars_.size()) {
      // Stored records are whole: a copy of known size.
      std::memcpy(chars_.data(), text.data(), chars_.size());
      return;
    }
    const size_t n = text.size();
    std::memcpy(chars_.data(), text.data(), n);
    std::memset(chars_.data() + n, ' ', chars_.size() - n);
  }
  std::string_view View() const { return {chars_.data(), chars_.size()}; }
  void Set(int column, char c) { chars_[static_cast<size_t>(column - 1)] = c; }

 private:
  std::array<char, core::kRecordWidth> chars_;
};

char At(std::string_view record, int column) {
  return column >= 1 && column <= static_cast<int>(record.size()) ? record[column - 1] : ' ';
}

bool IsWeather(char code) { return code == '_' || code == 'W'; }

// A setting's text compared as a view: its length first, then its few characters.
[[gnu::always_inline]] inline bool Is(const std::string& text, std::string_view value) {
  return std::string_view(text) == value;
}

// StationColour, inline in the drawing of every station.
[[gnu::always_inline]] inline int ColourOf(std::string_view record) {
  int colour = 12;
  switch (At(record, rec::kKind)) {
    case '@':
    case '=': colour = 15; break;
    case '*': colour = 13; break;
    case '[':
    case '/':
    case '!': colour = 7; break;
    case '_': colour = 1; break;
    case '+': colour = 14; break;
    case '>': colour = 11; break;
    case '-': colour = 8; break;
    default: break;
  }
  if (At(record, rec::kFlag) == 'A') return 12;
  // A cut record cannot hold a code there, nor can the blanks that would pad it.
  std::string_view code = core::MidView(record, 51, 4);
  if (code == "/M7/") colour = 12;
  if (code == "/M6/") colour = 4;
  if (code == "/M5/") colour = 14;
  if (code == "/M4/") colour = 6;
  return colour;
}

// The minutes of the DDHHMM at `at`, of which eight bytes can be read; -1 when the six are
// not all digits. A digit's byte is 0x30-0x39: its high half 3, and still 3 with six added
// (which cannot carry between the six bytes once each is 0x30-0x3F).
[[gnu::always_inline]] inline int DayHourMinutes(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  constexpr uint64_t kSix = 0xFFFFFFFFFFFFULL, kEach = 0x010101010101ULL;
  constexpr uint64_t kHigh = 0xF0 * kEach, kThrees = 0x30 * kEach;
  if ((word & kHigh) != kThrees || ((word + 0x06 * kEach) & kHigh) != kThrees) return -1;
  const uint64_t digits = (word & kSix) - kThrees;
  // Tens times ten plus units, in bytes 0, 2 and 4.
  const uint64_t pairs = (digits * 10 + (digits >> 8)) & 0xFF00FF00FFULL;
  const int day = static_cast<int>(pairs & 0xFF), hour = static_cast<int>(pairs >> 16 & 0xFF),
            minute = static_cast<int>(pairs >> 32);
  return day * 1440 + hour * 60 + minute;
}

// StampAgeMinutes, inline in the drawing of every station.
[[gnu::always_inline]] inline double StampAge(Program& p, std::string_view record) {
  // Two digits, -1 when they are not two digits.
  auto two = [](const char* at) {
    const unsigned a = static_cast<unsigned char>(at[0]) - unsigned{'0'},
                   b = static_cast<unsigned char>(at[1]) - unsigned{'0'};
    return a <= 9 && b <= 9 ? static_cast<int>(a * 10 + b) : -1;
  };
  // The minutes of the day (and days) at a 1-based column; -1 when the text is too short to
  // hold them all or they are not digits.
  auto minutes = [&](std::string_view text, int column, bool with_day) {
    const size_t at = static_cast<size_t>(column - 1);
    if (text.size() < at + (with_day ? 6 : 4)) return -1.0;
    const char* c = text.data() + at;
    int day = with_day ? two(c) : 0;
    if (with_day) c += 2;
    int hour = two(c), minute = two(c + 2);
    if (day < 0 || hour < 0 || minute < 0) return -1.0;
    return day * 1440.0 + hour * 60.0 + minute;
  };
  if (record.size() < static_cast<size_t>(rec::kStamp + rec::kStampLen - 1)) return 0;
  const char kind = record[rec::kStamp + 5];
  if (kind == 'h' || kind == 'H') {
    // HHMMSS of today, UTC.
    double then = minutes(record, rec::kStamp, false);
    double now = minutes(p.core.ZuluStamp, 3, false);
    if (then < 0 || now < 0) return 0;
    double age = now - then;
    return age < 0 ? age + 1440 : age;
  }
  const bool zulu = kind == 'z' || kind == 'Z';
  const std::string& clock = zulu ? p.core.ZuluStamp : p.core.LocalStamp;
  double then, now;
  // Whole records and clock stamps hold eight bytes from where their DDHHMM starts (a
  // string's end is readable): the six digits are read as one word.
  if (std::endian::native == std::endian::little &&
      record.size() >= static_cast<size_t>(rec::kStamp - 1 + 8) && clock.size() >= 7) {
    then = DayHourMinutes(record.data() + rec::kStamp - 1);
    now = DayHourMinutes(clock.data());
  } else {
    then = minutes(record, rec::kStamp, true);
    now = minutes(clock, 1, true);
  }
  if (then < 0 || now < 0) return 0;
  double age = now - then;
  if (age < 0) {
    // Stamped last month: add the days of the month before this one.
    int month = 1, year = 0;
    p.platform.MonthAndYear(month, year);
    month = month <= 1 ? 12 : month - 1;
    age += core::DaysInMonth(month, year) * 1440.0;
  }
  return age < 0 ? 0 : age;
}

// The radius in miles of the circle that stands for a coarse position, 0 for a symbol.
double AmbiguityMiles(std::string_view record, double view_range) {
  // Wide views show every position as a symbol.
  if (!(view_range <= 256)) return 0;
  double r = 0;
  if (core::MidView(record, 24, 2) == "00" && core::MidView(record, 34, 2) == "00" &&
      view_range <= 4)
    r = 1;
  // A column past the end is blank too.
  auto blank = [&](int column) { return At(record, column) == ' '; };
  if (view_range <= 1 && blank(25)) r = 0.1;
  if (view_range <= 4 && blank(24) && blank(25)) r = 1;
  if (view_range <= 32 && blank(22)) r = 10;
  if (view_range <= 256 && blank(21) && blank(22)) r = 60;
  return r;
}

// The weather label of a station by LabelMode: winds, barometer or temperature.
std::string WeatherLabel(Program& p, std::string_view record) {
  std::string_view wx = core::MidView(record, rec::kSymCode);
  std::string value;
  switch (p.config.LabelMode) {
    case 1: value = devices::WxWind(p, wx); break;
    case 8: value = devices::WxBarometer(wx); break;
    default: value = devices::WxTemperature(p, wx); break;
  }
  // A station that reported no such value is still known by its call.
  return core::RTrimView(value).empty() ? core::Left(record, rec::kCallLen) : value;
}

// What the drawing steps of one record work out and hand on to each other. The record is
// whole (80 columns) and outlives the drawing; the scratch slot draws for CurStation, so the
// owner is the slot whose rules apply (the own station's heading, the display filter).
struct Drawing {
  Drawing(std::string_view record_in, int owner_in, int colour_mode_in)
      : record(record_in), owner(owner_in), colour_mode(colour_mode_in) {}

  std::string_view Symbol() const { return {symbol, 2}; }
  bool IsSymbol(std::string_view two) const { return Symbol() == two; }

  std::string_view record;
  int owner;
  int colour_mode;
  double lat = 0, lon = 0;
  double read_lat = 0, read_lon = 0;  // as the record holds them, before the date line shift
  char symbol[2] = {' ', ' '};        // table and code
  char table = ' ', code = ' ';
  bool area = false, weather = false;
  double ambiguity = 0;  // miles of the circle that stands for a coarse position
  double cos_lat = 1;
  std::string_view label;  // into the record, or into made_label
  std::string made_label;
  bool show_label = false;
  char kind = ' ', flag = ' ';
  int colour = 0;
  double age_minutes = 0;
  double course = 0, speed = 0;
  int storm_at = 0;   // where a storm's radii are looked for, 0 not a storm
  bool near = false;  // the symbol point is near enough the page to draw at
};

// Position and symbol (read once by the caller), a longitude past the date line brought next
// to the view, and the on-screen test (an area may lie partly on screen whatever its point
// does).
bool TakePosition(Program& p, Drawing& dr, const core::LatLon& pos) {
  const auto& m = p.maps;
  dr.lat = dr.read_lat = pos.lat, dr.lon = dr.read_lon = pos.lon;
  dr.table = dr.symbol[0] = pos.symbol[0];
  dr.code = dr.symbol[1] = pos.symbol[1];
  if (m.ViewLon - dr.lon > 270) dr.lon += 360;
  if (m.ViewLon - dr.lon < -270) dr.lon -= 360;
  dr.area = dr.IsSymbol("\\l");
  dr.weather = IsWeather(dr.code);
  dr.ambiguity = AmbiguityMiles(dr.record, m.ViewRange);
  dr.cos_lat = m.CosViewLat > 0.01 ? m.CosViewLat : 0.01;
  bool on_screen = std::fabs(m.ViewLon - dr.lon) < m.ViewRange / (40 * dr.cos_lat) &&
                   std::fabs(m.ViewLat - dr.lat) < m.ViewRange / 50;
  return on_screen || dr.area;
}

// The error marker of a station drawing: "DrwUnit. Sym=" and the symbol.
void MarkDrawing(core::State& s, const Drawing& dr) {
  constexpr std::string_view kMarker = "DrwUnit. Sym=";
  char text[kMarker.size() + 2];
  std::memcpy(text, kMarker.data(), kMarker.size());
  text[kMarker.size()] = dr.table, text[kMarker.size() + 1] = dr.code;
  core::SetText(s.WhereAmI, {text, sizeof text});
}

// The label and the colour by kind, weather, class and age.
void ChooseLabelAndColour(Program& p, Drawing& dr) {
  auto& s = p.core;
  MarkDrawing(s, dr);
  dr.label = core::LeftView(dr.record, rec::kCallLen);
  dr.show_label = On(p.maps.FeatureCalls) && On(p.config.CallLabels);
  dr.kind = At(dr.record, rec::kKind);
  dr.flag = At(dr.record, rec::kFlag);
  dr.colour = dr.colour_mode == kDimMark ? 1 : ColourOf(dr.record);
  dr.age_minutes = StampAge(p, dr.record);
  if (dr.colour_mode == kDimMark) return;
  if (dr.weather) {
    dr.colour = (dr.table == 'W' || dr.table == 'T' || dr.table == 'N') ? 10 : 9;
    devices::WxAlarmCheck(p, dr.record, dr.read_lat, dr.read_lon, dr.colour);
    if (p.config.LabelMode != 0 && p.config.LabelMode != 3) {
      dr.show_label = true;
      dr.made_label = WeatherLabel(p, dr.record);
      dr.label = dr.made_label;
    }
  }
  if (dr.IsSymbol("\\#")) dr.colour = 10;
  if (dr.kind != '*' && dr.kind != '+' && s.FadeMinutes != 0 && dr.age_minutes > s.FadeMinutes)
    dr.colour = 8;
}

// Known positions that pass the display filter.
bool PassesFilter(Program& p, const Drawing& dr) {
  if (dr.lat == 0 || dr.lon == 0) return false;
  const auto& st = p.stations;
  return st.DisplayFilter.empty() || On(st.ShowAllStations) || dr.flag != ' ' ||
         Is(st.LastKey, "*") ||
         stations::StationPassesFilter(p, dr.owner, dr.Symbol(), st.DisplayFilter);
}

// A moving object's old course vector goes first.
void EraseOldVector(Program& p, Drawing& dr) {
  auto& d = p.display;
  if (!d.EraseVector) return;
  p.platform.Screen().Line(d.SymbolX, d.SymbolY, d.VectorX, d.VectorY, 0);
  dr.colour = On(p.maps.FeatureDim) ? 1 : 11;
  d.EraseVector = false;
}

// Where it goes.
void Place(Program& p, const Drawing& dr) {
  auto& d = p.display;
  d.SymbolX = maps::ProjectX(p, dr.lon);
  d.SymbolY = maps::ProjectY(p, dr.lat);
}

// Storms take their colour from their class; a class in the old place stops the motion.
// Comes before dead reckoning, which it can cancel.
void StormClass(Drawing& dr) {
  if (dr.code != '@' || dr.colour == 8) return;
  constexpr std::string_view kClasses = "%%%%%%%%TD HCTS";
  int found = InStr(kClasses, core::MidView(dr.record, 46, 2));
  if (found == 0 && core::MidView(dr.record, 38, 2).size() == 2) {
    found = InStr(kClasses, core::MidView(dr.record, 38, 2));
    if (found > 0) dr.course = dr.speed = 0;
  }
  if (found > 0) dr.colour = found;
  dr.storm_at = 40;
}

bool Moving(const Drawing& dr) { return dr.speed > 0 && dr.course > 0 && !dr.weather && !dr.area; }

// Dead reckoning along the reported course: a ring at the reported place, a line to the
// reckoned one, where the symbol then goes. The altitude label of a moving station.
void DeadReckon(Program& p, Drawing& dr) {
  auto& d = p.display;
  const auto& m = p.maps;
  auto& screen = p.platform.Screen();
  const bool moving = Moving(dr);
  if (moving && dr.colour != 8 && On(p.config.DeadReckoning)) {
    double miles = dr.speed * dr.age_minutes / 60;
    if (miles < 2 * m.ViewRange) {
      double a = (90 - dr.course) / kDegreesPerRadian;
      double ahead_lat = dr.lat + std::sin(a) * miles / kMilesPerDegree;
      double ahead_lon = dr.lon - std::cos(a) * miles / (kMilesPerDegree * dr.cos_lat);
      int x0 = d.SymbolX, y0 = d.SymbolY;
      d.SymbolX = maps::ProjectX(p, ahead_lon);
      d.SymbolY = maps::ProjectY(p, ahead_lat);
      if (std::abs(x0) < kFarPixels && std::abs(y0) < kFarPixels) {
        screen.Circle(x0, y0, 3, 15);
        screen.Line(x0, y0, d.SymbolX, d.SymbolY, 7);
      }
      if ((dr.colour == 15 || dr.colour == 7) && dr.code != '@') dr.colour = 11;
    }
  }
  if (moving && p.config.LabelMode == 3) {
    int alt = InStr(dr.record, "/A=");
    dr.made_label =
        Mid(dr.record, 38, 7) + "/" + (alt > 0 ? Mid(dr.record, alt + 3, 3) : "") + "k'";
    dr.label = dr.made_label;
  }
  dr.near = std::abs(d.SymbolX) < kFarPixels && std::abs(d.SymbolY) < kFarPixels;
}

// A storm's radii of gale (">") and storm ("&") force.
void StormRings(Program& p, const Drawing& dr) {
  if (dr.storm_at == 0 || !dr.near) return;
  const auto& d = p.display;
  for (auto [mark, ring] : {std::pair{">", 12}, std::pair{"&", 14}}) {
    int at = InStr(dr.record, mark, dr.storm_at);
    if (at == 0) continue;
    double radius =
        core::Val(core::MidView(dr.record, at + 1)) * p.maps.PixelsPerDegree / kMilesPerDegreeUnit;
    if (radius > 0 && radius < 1200)
      p.platform.Screen().Circle(d.SymbolX, d.SymbolY, maps::RoundToInt(radius), ring);
  }
}

// The symbol, the circle of a coarse position, or an area's shape.
void DrawFigure(Program& p, const Drawing& dr) {
  const auto& d = p.display;
  const auto& m = p.maps;
  if (d.PhgMode == 2 || !dr.near) return;
  // The replay's dots mode draws every station as a dot too.
  std::string_view drawn = On(d.PlotDotsOnly) || p.stations.ReplayDots ? "//" : dr.Symbol();
  if (dr.ambiguity > 0) {
    int radius = maps::RoundToInt(dr.ambiguity * m.PixelsPerDegree / kMilesPerDegreeUnit);
    p.platform.Screen().Circle(d.SymbolX, d.SymbolY, radius, dr.colour);
  } else if (dr.area) {
    // An area's corner lies south and east of its point (west of it for shape 6) by the
    // offsets in its comment; its own colour follows the shape digit.
    char shape = At(dr.record, 38);
    auto offset = [&](int column) {
      double n = core::Val(core::MidView(dr.record, column, 2));
      return n > 0 ? (n * n - 1) / 1500 : 0;
    };
    std::string_view colour_text = core::MidView(dr.record, 41, 2);
    int own = static_cast<int>(
        core::Val(colour_text[0] == '/' ? core::MidView(colour_text, 2) : colour_text));
    if (dr.colour == 8 || dr.colour_mode == kDimMark) own = dr.colour;
    double corner_lon = shape == '6' ? dr.lon + offset(43) : dr.lon - offset(43);
    int x2 = maps::ProjectX(p, corner_lon), y2 = maps::ProjectY(p, dr.lat - offset(39));
    int digit = std::isdigit(static_cast<unsigned char>(shape)) ? shape - '0' : 4;
    DrawSymbol(p, drawn, dr.course, d.SymbolX, d.SymbolY, (own & 15) * 10 + digit, x2, y2);
  } else {
    DrawSymbol(p, drawn, dr.course, d.SymbolX, d.SymbolY, dr.colour);
  }
}

// The course vector; the own station heads where its operator says.
void CourseVector(Program& p, Drawing& dr) {
  auto& d = p.display;
  d.VectorX = d.SymbolX, d.VectorY = d.SymbolY;
  if (dr.owner == 0 && !dr.weather) dr.course = p.devices.OwnHeading;
  if (!On(p.maps.FeatureHeadings) || !(dr.speed > 0 || dr.weather) || dr.course == 0 ||
      dr.colour == 8 || !dr.near)
    return;
  double length = dr.weather && dr.speed <= 0 ? 0 : std::log(dr.speed + 2) * 9;
  double a = (90 - dr.course) / kDegreesPerRadian;
  int ex = d.SymbolX + maps::RoundToInt(std::cos(a) * length / dr.cos_lat);
  int ey = d.SymbolY - maps::RoundToInt(std::sin(a) * length * p.core.VScale);
  if (dr.code != ' ' && dr.code != 'l')
    p.platform.Screen().Line(d.SymbolX, d.SymbolY, ex, ey, dr.colour == 1 ? 8 : 15);
  d.VectorX = ex, d.VectorY = ey;
}

// DrawCallLabel's work, inline in the drawing of every station.
[[gnu::always_inline]] inline void CallLabel(Program& p, int x, int y, std::string_view symbol,
                                             double age_hours, char flag, std::string_view label,
                                             int colour) {
  auto& s = p.core;
  core::SetText(s.WhereAmI, "indocalls");
  const int h = s.RowHeight;
  if (x >= 616 || x <= 8 || y < h || y > h * (s.ScreenRows - 2)) return;
  if (symbol == "/ " || symbol == "\\ ") return;
  const auto& last_key = p.stations.LastKey;
  if (Is(last_key, "J") && age_hours > 2) return;
  if (flag == ' ' && Is(last_key, "*")) return;
  std::string_view text = core::LeftView(core::RTrimView(label), (616 - x) / 8);
  if (text.empty()) return;
  // Rounded halves up: x and y are past their first cell here, so whole numbers do it.
  int row = h > 0 ? static_cast<int>((2 * (int64_t{y} + 1) + h) / (2 * int64_t{h}))
                  : static_cast<int>(std::lround((y + 1) / static_cast<double>(h)));
  if (!symbol.empty() && symbol[0] != '/' && symbol != "\\m") row += 1;
  int col = (x + 4) / 8 + 3;
  if (row < 1 || row > s.ScreenRows || col < 1 || col > 80) return;
  core::PrintInColour(p, row, col, core::LeftView(text, 81 - col), colour);
}

// Labels: a signpost shows its value, centred; an indoor digipeater none.
void Label(Program& p, Drawing& dr) {
  const auto& d = p.display;
  int label_x = d.SymbolX;
  if (dr.IsSymbol("\\m")) {
    int open = InStr(dr.record, "{", rec::kComment),
        close = open > 0 ? InStr(dr.record, "}", open) : 0;
    dr.label = open > 0 && close > open ? core::MidView(dr.record, open + 1, close - open - 1)
                                        : std::string_view{};
    label_x = d.SymbolX - 4 - 4 * static_cast<int>(core::RTrimView(dr.label).size());
    if (p.maps.ViewRange > 32) dr.show_label = false;
  }
  if (dr.code == 'i' && dr.table != '/') dr.show_label = false;
  if (dr.colour != 8 && dr.show_label && dr.near)
    CallLabel(p, label_x, d.SymbolY, dr.Symbol(), dr.age_minutes / 60, dr.flag, dr.label,
              dr.colour);
}

// The label between a DF line and a PHG circle, which read the whole extension: the few
// drawings that show one.
void LabelWithExtension(Program& p, Drawing& dr) {
  const objects::Extension ext = objects::ReadExtension(dr.record, dr.Symbol());
  if (dr.code == '\\') objects::DrawDfLine(p, dr.record, ext, dr.lat, dr.lon);
  Label(p, dr);
  if (p.display.PhgMode != 0) objects::DrawPhgCircle(p, dr.record, ext, dr.lat, dr.lon, dr.colour);
}

// record: whole, at pos; owner: the slot whose rules apply.
bool DrawRecord(Program& p, std::string_view record, const core::LatLon& pos, int owner,
                int colour_mode) {
  Drawing dr{record, owner, colour_mode};
  if (!TakePosition(p, dr, pos)) return false;
  ChooseLabelAndColour(p, dr);
  if (!PassesFilter(p, dr)) return false;
  EraseOldVector(p, dr);
  Place(p, dr);
  // What the comment says of its motion.
  const objects::Motion motion = objects::ReadMotion(dr.record);
  dr.course = motion.course, dr.speed = motion.speed;
  StormClass(dr);
  DeadReckon(p, dr);
  StormRings(p, dr);
  DrawFigure(p, dr);
  CourseVector(p, dr);
  if (dr.code == '\\' || p.display.PhgMode != 0) {
    LabelWithExtension(p, dr);
  } else {
    Label(p, dr);
  }
  return true;
}

// Whether the record at pos is a new track point against the stored one at old; both whole.
bool MovedFrom(Program& p, int slot, std::string_view record, std::string_view stored,
               const core::LatLon& pos, const core::LatLon& old) {
  auto& s = p.core;
  const bool fine = On(p.config.FinePosFilter);
  const double limit = fine ? kFineFilter : kCoarseFilter;
  const bool moved = std::fabs(pos.lat - old.lat) > limit || std::fabs(pos.lon - old.lon) > limit;
  if (moved && At(stored, rec::kFlag) == 'A') s.AlarmStation = slot;
  const char code = At(record, rec::kSymCode);
  if (moved) return true;
  if (fine && (IsWeather(code) || code == '\\')) return true;
  auto comment = [](std::string_view text) { return core::RTrimView(core::MidView(text, 45, 31)); };
  if (comment(record) == comment(stored)) return false;
  return code != '_' || fine;
}

}  // namespace

int StationColour(std::string_view record) { return ColourOf(record); }

double StampAgeMinutes(Program& p, std::string_view record) { return StampAge(p, record); }

bool MovedEnough(Program& p, int slot, std::string_view record, double lat, double lon) {
  if (slot < 0 || slot > core::kMaxStations) return false;
  const Padded stored(p.core.Stations[static_cast<size_t>(slot)]);
  core::LatLon pos;
  pos.lat = lat, pos.lon = lon;
  return MovedFrom(p, slot, Padded(record).View(), stored.View(), pos,
                   core::RecordLatLon(stored.View()));
}

void StoreAndPlot(Program& p, int slot, std::string_view record_in) {
  auto& s = p.core;
  if (slot < 0 || slot > core::kMaxStations) return;
  const Padded record(record_in);
  std::string_view span = core::MidView(record.View(), rec::kKind, 26);
  if (span.find('%') != std::string_view::npos || span.find('&') != std::string_view::npos) return;
  auto& stored = s.Stations[static_cast<size_t>(slot)];
  stored.resize(core::kRecordWidth, ' ');

  // 1-2. Track memory, own position and the radar alarm. The stored position is read once
  // here for the track test and the dim mark: only the mark column changes in between.
  const auto pos = core::RecordLatLon(record.View());
  const auto old = core::RecordLatLon(stored);
  bool track = MovedFrom(p, slot, record.View(), stored, pos, old);
  if (slot == 0) {
    p.config.OwnLat = pos.lat;
    p.config.OwnLon = pos.lon;
  } else if (slot != core::kScratchSlot) {
    const auto& m = p.maps;
    double range = m.RadarRange;
    double cos_lat = m.CosViewLat > 0.01 ? m.CosViewLat : 0.01;
    // Watching selected stations means every selected one, known or new.
    bool selected_only = Is(m.RadarWatch, "S");
    bool all = Is(m.RadarWatch, "A") || selected_only;
    if (range != 0 && std::fabs(p.config.OwnLat - pos.lat) < range &&
        std::fabs(p.config.OwnLon - pos.lon) < range / cos_lat &&
        (!selected_only || At(stored, rec::kFlag) == 'R') && (s.NewSlotMark || all)) {
      s.AlarmStation = slot;
      stored[rec::kFlag - 1] = 'A';
    }
  }

  // 3. The old place stays as a dim mark, the new one is drawn over it.
  auto& screen = p.platform.Screen();
  bool map_shown =
      core::LeftView(s.CurPage, 3) == " MP" || screen.ActivePage() != screen.VisualPage();
  if (map_shown) {
    if (screen.Colours() == 16) DrawRecord(p, Padded(stored).View(), old, slot, kDimMark);
    if (At(stored, rec::kFlag) == 'T' && slot != core::kScratchSlot)
      stations::KeepOnScreen(p, pos.lat, pos.lon);
    Padded scratch = record;
    scratch.Set(rec::kFlag, At(stored, rec::kFlag));
    auto& kept = s.Stations[core::kScratchSlot];
    kept.resize(core::kRecordWidth);
    std::memcpy(kept.data(), scratch.View().data(), core::kRecordWidth);
    DrawRecord(p, scratch.View(), pos, slot, kNormalColour);
  }

  // 4. Store: a "%" record replaces columns 11-80, any other overwrites from column 11 as
  // far as it reaches. The call is the new one, the mark the old one.
  // SetMid's writing, as plain copies: the record is whole here.
  auto put = [&](int column, std::string_view text) {
    const size_t at = static_cast<size_t>(column - 1);
    if (at < stored.size())
      std::memcpy(stored.data() + at, text.data(), std::min(text.size(), stored.size() - at));
  };
  put(rec::kCall, core::LeftView(record.View(), rec::kCallLen));
  auto rest = core::MidView(record.View(), rec::kKind);
  put(rec::kKind, At(record.View(), rec::kFlag) == '%' ? rest : core::RTrimView(rest));

  // 5-6. The track memory, and the positions page's row.
  if (track && slot != core::kScratchSlot) stations::AddTrackPoint(p, slot);
  if (Is(s.CurPage, "POS")) stations::RefreshListRow(p, stored, " Pos", p.stations.StationsTop);
}

bool DrawStation(Program& p, int slot, int colour_mode) {
  if (slot < 0 || slot > core::kMaxStations) return false;
  const Padded record(p.core.Stations[static_cast<size_t>(slot)]);
  return DrawRecord(p, record.View(), core::RecordLatLon(record.View()), slot, colour_mode);
}

void DrawCallLabel(Program& p, int x, int y, std::string_view symbol, double age_hours, char flag,
                   std::string_view label, int colour) {
  CallLabel(p, x, y, symbol, age_hours, flag, label, colour);
}

void RedrawStations(Program& p) {
  for (int slot = 0; slot <= p.core.StationCount; ++slot) DrawStation(p, slot, kNormalColour);
}

int StepToStation(Program& p, int slot, const std::string& key) {
  auto& s = p.core;
  const int step = (key == "<" || key == "," || key == "-") ? -1 : 1;
  const int count = s.StationCount + 1;
  bool drawn = false;
  for (int tries = 0; tries < count && !drawn; ++tries) {
    slot = ((slot % count) + count) % count;
    drawn = DrawStation(p, slot, kNormalColour);
    if (!drawn) slot += step;
  }
  slot = ((slot % count) + count) % count;
  s.StationCursor = slot;
  s.CurStation = slot;
  s.HookedStation = slot;
  stations::ShowStation(p, slot);
  if (!drawn)
    core::ShowStatusLine(
        p, " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ", 14);
  return slot;
}

int TrackPoints(const Program& p) { return p.stations.TrackPoints; }

void AskRadarRange(Program& p) {
  auto& m = p.maps;
  std::string answer;
  double miles = m.RadarRange * kMilesPerDegree;
  std::string prompt = "Radar range in miles";
  core::PromptInput(p, answer, miles, prompt);
  if (!answer.empty()) {
    if (On(m.MetricUnits)) miles /= 1.609;
    m.RadarRange = static_cast<float>(std::max(0.0, miles) / kMilesPerDegree);
  }
  std::string key;
  core::AskKey(p, key, "RADAR selected only(R), or ALL(A), or NEW only [ENTER]");
  m.RadarWatch = key == "R" ? "S" : key == "A" ? "A" : "N";
}

}  // namespace display
