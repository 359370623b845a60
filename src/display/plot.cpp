#include "display/plot.h"

#include <cctype>
#include <cmath>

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

std::string Record(std::string_view record) { return core::PadTo(record, core::kRecordWidth); }

char At(const std::string& record, int column) {
  return column >= 1 && column <= static_cast<int>(record.size()) ? record[column - 1] : ' ';
}

bool IsWeather(char code) { return code == '_' || code == 'W'; }

// The radius in miles of the circle that stands for a coarse position, 0 for a symbol.
double AmbiguityMiles(const std::string& record, double view_range) {
  double r = 0;
  auto blank = [&](int from, int len) { return core::Trim(Mid(record, from, len)).empty(); };
  if (Mid(record, 24, 2) == "00" && Mid(record, 34, 2) == "00" && view_range <= 4) r = 1;
  if (blank(25, 1) && view_range <= 1) r = 0.1;
  if (blank(24, 2) && view_range <= 4) r = 1;
  if (blank(22, 1) && view_range <= 32) r = 10;
  if (blank(21, 2) && view_range <= 256) r = 60;
  return r;
}

// The weather label of a station by LabelMode: winds, barometer or temperature.
std::string WeatherLabel(Program& p, const std::string& record) {
  auto wx = devices::WxFields(p, Mid(record, rec::kSymCode));
  std::string value;
  switch (p.config.LabelMode) {
    case 1: value = wx.wind; break;
    case 8: value = wx.barometer; break;
    default: value = wx.temperature; break;
  }
  // A station that reported no such value is still known by its call.
  return core::Trim(value).empty() ? core::Left(record, rec::kCallLen) : value;
}

// A record to draw, and the slot whose rules apply to it: the scratch slot draws for
// CurStation, so the own station's heading and the display filter still see the right slot.
struct Plotted {
  std::string record;
  int owner = core::kNoSlot;
};

// What the drawing steps of one record work out and hand on to each other.
struct Drawing {
  Drawing(const std::string& record_in, int owner_in, int colour_mode_in)
      : record(record_in), owner(owner_in), colour_mode(colour_mode_in) {}

  const std::string& record;
  int owner;
  int colour_mode;
  double lat = 0, lon = 0;
  std::string symbol;
  char table = ' ', code = ' ';
  bool area = false, weather = false;
  double ambiguity = 0;  // miles of the circle that stands for a coarse position
  double cos_lat = 1;
  std::string label;
  bool show_label = false;
  char kind = ' ', flag = ' ';
  int colour = 0;
  double age_minutes = 0;
  objects::Extension ext;
  double course = 0, speed = 0;
  int storm_at = 0;   // where a storm's radii are looked for, 0 not a storm
  bool near = false;  // the symbol point is near enough the page to draw at
};

// Position and symbol, a longitude past the date line brought next to the view, and the
// on-screen test (an area may lie partly on screen whatever its point does).
bool TakePosition(Program& p, Drawing& dr) {
  const auto& m = p.maps;
  auto pos = core::RecordLatLon(dr.record);
  dr.lat = pos.lat, dr.lon = pos.lon;
  dr.symbol = pos.symbol;
  dr.table = dr.symbol[0], dr.code = dr.symbol[1];
  if (m.ViewLon - dr.lon > 270) dr.lon += 360;
  if (m.ViewLon - dr.lon < -270) dr.lon -= 360;
  dr.area = dr.symbol == "\\l";
  dr.weather = IsWeather(dr.code);
  dr.ambiguity = AmbiguityMiles(dr.record, m.ViewRange);
  dr.cos_lat = m.CosViewLat > 0.01 ? m.CosViewLat : 0.01;
  bool on_screen = std::fabs(m.ViewLon - dr.lon) < m.ViewRange / (40 * dr.cos_lat) &&
                   std::fabs(m.ViewLat - dr.lat) < m.ViewRange / 50;
  return on_screen || dr.area;
}

// The label and the colour by kind, weather, class and age.
void ChooseLabelAndColour(Program& p, Drawing& dr) {
  auto& s = p.core;
  s.WhereAmI = "DrwUnit. Sym=" + dr.symbol;
  dr.label = core::Left(dr.record, rec::kCallLen);
  dr.show_label = On(p.maps.FeatureCalls) && On(p.config.CallLabels);
  dr.kind = At(dr.record, rec::kKind);
  dr.flag = At(dr.record, rec::kFlag);
  dr.colour = dr.colour_mode == kDimMark ? 1 : StationColour(dr.record);
  dr.age_minutes = StampAgeMinutes(p, dr.record);
  if (dr.colour_mode == kDimMark) return;
  if (dr.weather) {
    dr.colour = (dr.table == 'W' || dr.table == 'T' || dr.table == 'N') ? 10 : 9;
    devices::WxAlarmCheck(p, dr.record, dr.colour);
    if (p.config.LabelMode != 0 && p.config.LabelMode != 3) {
      dr.show_label = true;
      dr.label = WeatherLabel(p, dr.record);
    }
  }
  if (dr.symbol == "\\#") dr.colour = 10;
  if (dr.kind != '*' && dr.kind != '+' && s.FadeMinutes != 0 && dr.age_minutes > s.FadeMinutes)
    dr.colour = 8;
}

// Known positions that pass the display filter.
bool PassesFilter(Program& p, const Drawing& dr) {
  if (dr.lat == 0 || dr.lon == 0) return false;
  const auto& st = p.stations;
  return st.DisplayFilter.empty() || On(st.ShowAllStations) || dr.flag != ' ' ||
         st.LastKey == "*" ||
         stations::StationPassesFilter(p, dr.owner, dr.symbol, st.DisplayFilter);
}

// A moving object's old course vector goes first.
void EraseOldVector(Program& p, Drawing& dr) {
  auto& d = p.display;
  if (!d.EraseVector) return;
  p.platform.Screen().Line(d.SymbolX, d.SymbolY, d.VectorX, d.VectorY, 0);
  dr.colour = On(p.maps.FeatureDim) ? 1 : 11;
  d.EraseVector = false;
}

// Where it goes, and what the comment says of its motion.
void PlaceAndReadMotion(Program& p, Drawing& dr) {
  auto& d = p.display;
  d.SymbolX = maps::ProjectX(p, dr.lon);
  d.SymbolY = maps::ProjectY(p, dr.lat);
  dr.ext = objects::ReadExtension(dr.record, dr.symbol);
  dr.course = dr.ext.course, dr.speed = dr.ext.speed;
}

// Storms take their colour from their class; a class in the old place stops the motion.
// Comes before dead reckoning, which it can cancel.
void StormClass(Drawing& dr) {
  if (dr.code != '@' || dr.colour == 8) return;
  constexpr std::string_view kClasses = "%%%%%%%%TD HCTS";
  int found = InStr(kClasses, Mid(dr.record, 46, 2));
  if (found == 0 && Mid(dr.record, 38, 2).size() == 2) {
    found = InStr(kClasses, Mid(dr.record, 38, 2));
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
  if (Moving(dr) && dr.colour != 8 && On(p.config.DeadReckoning)) {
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
  if (Moving(dr) && p.config.LabelMode == 3) {
    int alt = InStr(dr.record, "/A=");
    dr.label = Mid(dr.record, 38, 7) + "/" + (alt > 0 ? Mid(dr.record, alt + 3, 3) : "") + "k'";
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
        core::Val(Mid(dr.record, at + 1)) * p.maps.PixelsPerDegree / kMilesPerDegreeUnit;
    if (radius > 0 && radius < 1200)
      p.platform.Screen().Circle(d.SymbolX, d.SymbolY, static_cast<int>(std::lround(radius)), ring);
  }
}

// The symbol, the circle of a coarse position, or an area's shape.
void DrawFigure(Program& p, const Drawing& dr) {
  const auto& d = p.display;
  const auto& m = p.maps;
  if (d.PhgMode == 2 || !dr.near) return;
  // The replay's dots mode draws every station as a dot too.
  std::string drawn = On(d.PlotDotsOnly) || p.stations.ReplayDots ? "//" : dr.symbol;
  if (dr.ambiguity > 0) {
    int radius =
        static_cast<int>(std::lround(dr.ambiguity * m.PixelsPerDegree / kMilesPerDegreeUnit));
    p.platform.Screen().Circle(d.SymbolX, d.SymbolY, radius, dr.colour);
  } else if (dr.area) {
    // An area's corner lies south and east of its point (west of it for shape 6) by the
    // offsets in its comment; its own colour follows the shape digit.
    char shape = At(dr.record, 38);
    auto offset = [&](int column) {
      double n = core::Val(Mid(dr.record, column, 2));
      return n > 0 ? (n * n - 1) / 1500 : 0;
    };
    std::string colour_text = Mid(dr.record, 41, 2);
    int own =
        static_cast<int>(core::Val(colour_text[0] == '/' ? Mid(colour_text, 2) : colour_text));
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
  int ex = d.SymbolX + static_cast<int>(std::lround(std::cos(a) * length / dr.cos_lat));
  int ey = d.SymbolY - static_cast<int>(std::lround(std::sin(a) * length * p.core.VScale));
  if (dr.code != ' ' && dr.code != 'l')
    p.platform.Screen().Line(d.SymbolX, d.SymbolY, ex, ey, dr.colour == 1 ? 8 : 15);
  d.VectorX = ex, d.VectorY = ey;
}

// Labels: a signpost shows its value, centred; an indoor digipeater none.
void Label(Program& p, Drawing& dr) {
  const auto& d = p.display;
  int label_x = d.SymbolX;
  if (dr.symbol == "\\m") {
    int open = InStr(dr.record, "{", rec::kComment),
        close = open > 0 ? InStr(dr.record, "}", open) : 0;
    dr.label = open > 0 && close > open ? Mid(dr.record, open + 1, close - open - 1) : "";
    label_x = d.SymbolX - 4 - 4 * static_cast<int>(core::RTrim(dr.label).size());
    if (p.maps.ViewRange > 32) dr.show_label = false;
  }
  if (dr.code == 'i' && dr.table != '/') dr.show_label = false;
  if (dr.colour != 8 && dr.show_label && dr.near)
    DrawCallLabel(p, label_x, d.SymbolY, dr.symbol, dr.age_minutes / 60, dr.flag, dr.label,
                  dr.colour);
}

bool DrawRecord(Program& p, const Plotted& item, int colour_mode) {
  Drawing dr{item.record, item.owner, colour_mode};
  if (!TakePosition(p, dr)) return false;
  ChooseLabelAndColour(p, dr);
  if (!PassesFilter(p, dr)) return false;
  EraseOldVector(p, dr);
  PlaceAndReadMotion(p, dr);
  StormClass(dr);
  DeadReckon(p, dr);
  StormRings(p, dr);
  DrawFigure(p, dr);
  CourseVector(p, dr);
  if (dr.symbol.size() == 2 && dr.symbol[1] == '\\')
    objects::DrawDfLine(p, dr.record, dr.ext, dr.lat, dr.lon);
  Label(p, dr);
  if (p.display.PhgMode != 0)
    objects::DrawPhgCircle(p, dr.record, dr.ext, dr.lat, dr.lon, dr.colour);
  return true;
}

}  // namespace

int StationColour(std::string_view record_in) {
  std::string record = Record(record_in);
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
  std::string code = Mid(record, 51, 4);
  if (code == "/M7/") colour = 12;
  if (code == "/M6/") colour = 4;
  if (code == "/M5/") colour = 14;
  if (code == "/M4/") colour = 6;
  return colour;
}

double StampAgeMinutes(Program& p, std::string_view record) {
  // Two digits at a 1-based column of a text, -1 when they are not two digits.
  auto two = [](std::string_view text, int column) {
    size_t at = static_cast<size_t>(column - 1);
    if (text.size() < at + 2) return -1;
    char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  auto minutes = [&](std::string_view text, int column, bool with_day) {
    int day = with_day ? two(text, column) : 0;
    int hour = two(text, column + (with_day ? 2 : 0)),
        minute = two(text, column + (with_day ? 4 : 2));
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
  double then = minutes(record, rec::kStamp, true);
  double now = minutes(zulu ? p.core.ZuluStamp : p.core.LocalStamp, 1, true);
  if (then < 0 || now < 0) return 0;
  double age = now - then;
  if (age < 0) {
    // Stamped last month: add the days of the month before this one.
    std::string date = p.platform.DateText();
    int month = static_cast<int>(core::Val(Mid(date, 1, 2)));
    int year = static_cast<int>(core::Val(Mid(date, 7, 4)));
    month = month <= 1 ? 12 : month - 1;
    age += core::DaysInMonth(month, year) * 1440.0;
  }
  return age < 0 ? 0 : age;
}

bool MovedEnough(Program& p, int slot, std::string_view record_in, double lat, double lon) {
  auto& s = p.core;
  if (slot < 0 || slot > core::kMaxStations) return false;
  std::string record = Record(record_in);
  const std::string stored = Record(s.Stations[static_cast<size_t>(slot)]);
  auto old = core::RecordLatLon(stored);
  const bool fine = On(p.config.FinePosFilter);
  const double limit = fine ? kFineFilter : kCoarseFilter;
  const bool moved = std::fabs(lat - old.lat) > limit || std::fabs(lon - old.lon) > limit;
  if (moved && At(stored, rec::kFlag) == 'A') s.AlarmStation = slot;
  const char code = At(record, rec::kSymCode);
  if (moved) return true;
  if (fine && (IsWeather(code) || code == '\\')) return true;
  bool comment_changed = core::RTrim(Mid(record, 45, 31)) != core::RTrim(Mid(stored, 45, 31));
  if (!comment_changed) return false;
  return code != '_' || fine;
}

void StoreAndPlot(Program& p, int slot, std::string_view record_in) {
  auto& s = p.core;
  if (slot < 0 || slot > core::kMaxStations) return;
  std::string record = Record(record_in);
  std::string span = Mid(record, rec::kKind, 26);
  if (InStr(span, "%") > 0 || InStr(span, "&") > 0) return;
  auto& stored = s.Stations[static_cast<size_t>(slot)];
  stored = Record(stored);

  // 1-2. Track memory, own position and the radar alarm.
  auto pos = core::RecordLatLon(record);
  bool track = MovedEnough(p, slot, record, pos.lat, pos.lon);
  if (slot == 0) {
    p.config.OwnLat = pos.lat;
    p.config.OwnLon = pos.lon;
  } else if (slot != core::kScratchSlot) {
    const auto& m = p.maps;
    double range = m.RadarRange;
    double cos_lat = m.CosViewLat > 0.01 ? m.CosViewLat : 0.01;
    // Watching selected stations means every selected one, known or new.
    bool selected_only = m.RadarWatch == "S";
    bool all = m.RadarWatch == "A" || selected_only;
    if (range != 0 && std::fabs(p.config.OwnLat - pos.lat) < range &&
        std::fabs(p.config.OwnLon - pos.lon) < range / cos_lat &&
        (!selected_only || At(stored, rec::kFlag) == 'R') && (s.NewSlotMark || all)) {
      s.AlarmStation = slot;
      core::SetMid(stored, rec::kFlag, "A");
    }
  }

  // 3. The old place stays as a dim mark, the new one is drawn over it.
  auto& screen = p.platform.Screen();
  bool map_shown = core::Left(s.CurPage, 3) == " MP" || screen.ActivePage() != screen.VisualPage();
  if (map_shown) {
    if (screen.Colours() == 16) DrawRecord(p, {stored, slot}, kDimMark);
    if (At(stored, rec::kFlag) == 'T' && slot != core::kScratchSlot)
      stations::KeepOnScreen(p, pos.lat, pos.lon);
    std::string scratch = record;
    core::SetMid(scratch, rec::kFlag, std::string(1, At(stored, rec::kFlag)));
    s.Stations[core::kScratchSlot] = scratch;
    DrawRecord(p, {scratch, slot}, kNormalColour);
  }

  // 4. Store: a "%" record replaces columns 11-80, any other overwrites from column 11 as
  // far as it reaches. The call is the new one, the mark the old one.
  core::SetMid(stored, rec::kCall, core::Left(record, rec::kCallLen));
  if (At(record, rec::kFlag) == '%') {
    core::SetMid(stored, rec::kKind, Mid(record, rec::kKind));
  } else {
    core::SetMid(stored, rec::kKind, core::RTrim(Mid(record, rec::kKind)));
  }

  // 5-6. The track memory, and the positions page's row.
  if (track && slot != core::kScratchSlot) stations::AddTrackPoint(p, slot);
  if (s.CurPage == "POS") stations::RefreshListRow(p, stored, " Pos", p.stations.StationsTop);
}

bool DrawStation(Program& p, int slot, int colour_mode) {
  if (slot < 0 || slot > core::kMaxStations) return false;
  return DrawRecord(p, {Record(p.core.Stations[static_cast<size_t>(slot)]), slot}, colour_mode);
}

void DrawCallLabel(Program& p, int x, int y, std::string_view symbol, double age_hours, char flag,
                   std::string_view label, int colour) {
  auto& s = p.core;
  s.WhereAmI = "indocalls";
  const int h = s.RowHeight;
  if (x >= 616 || x <= 8 || y < h || y > h * (s.ScreenRows - 2)) return;
  if (symbol == "/ " || symbol == "\\ ") return;
  const auto& last_key = p.stations.LastKey;
  if (last_key == "J" && age_hours > 2) return;
  if (flag == ' ' && last_key == "*") return;
  std::string text = core::Left(core::RTrim(label), (616 - x) / 8);
  if (text.empty()) return;
  int row = static_cast<int>(std::lround((y + 1) / static_cast<double>(h)));
  if (!symbol.empty() && symbol[0] != '/' && symbol != "\\m") row += 1;
  int col = static_cast<int>(std::lround(x / 8.0)) + 3;
  if (row < 1 || row > s.ScreenRows || col < 1 || col > 80) return;
  int saved = s.TextColour;
  core::Locate(p, row, col);
  core::Colour(p, colour);
  core::Print(p, core::Left(text, 81 - col));
  core::Colour(p, saved);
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
