/*
 * Draws the optional layers over the map: outlines of listed maps, fixed points read from text
 * files, locator lines, CAPgrid cells and range rings. Positions become pixels through ProjectX
 * and ProjectY, so the projection has to match the current view first. Switches, the cursor and
 * the last range line live in p.maps and p.config, where one call leaves them for the next. The
 * menu entries at the end ask for a key or draw at once, then return a redraw code to the caller.
 */
#include "maps/overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/navigation.h"
#include "maps/projection.h"

namespace maps {

namespace {

constexpr double kRadian = 57.29583;
constexpr int kDotted = 4369;  // 0x1111
constexpr int kDashed = 255;
constexpr int kCapGridRecords = 37;
constexpr double kCell = 0.25;  // CAPgrid cells are 15 minutes square

// One choice of the OVERLAYS menu. label_range is the widest view range at which FeatureCalls is
// left alone; phg sets PhgMode to -1 while the file is drawn.
struct OverlayChoice {
  char key;
  const char* file;  // nullptr: the name the operator types
  double label_range;
  bool phg;
};

constexpr OverlayChoice kOverlays[] = {
    {'A', "ATV", 256, true},      {'D', "DIGIS", 256, true},     {'F', "FREQS", 1024, true},
    {'G', "GATES", 512, false},   {'N', "NWSPOSNS", 128, false}, {'O', nullptr, 128, false},
    {'R', "RSHACKS", 128, false}, {'S', "STORES", 128, false},   {'W', "WRECKS", 128, false},
    {'Z', "ZIPS", 128, false},
};

int Round(double v) { return static_cast<int>(std::lround(v)); }

std::string Ask(Program& p, const std::string& prompt) {
  std::string key;
  core::AskKey(p, key, prompt);
  return key;
}

void ShowOnly(Program& p, const std::string& text) {
  std::string answer = "X", prompt = text;
  double number = 0;
  core::PromptInput(p, answer, number, prompt);
}

void FrameRow(Program& p, int row, int x0, int x1, int colour) {
  const int h = p.core.RowHeight;
  p.platform.Screen().Box(x0, (row - 1) * h, x1, row * h - 1, colour);
}

bool OnScreen(const Program& p, int x, int y) {
  return x >= 0 && x < 640 && y >= 0 && y < Round(350 * p.core.VScale);
}

// "POS\NAME.POS" unless the name brings its own folder or extension.
std::string OverlayPath(const std::string& name) {
  std::string path = core::Trim(name);
  if (core::InStr(path, "\\") == 0 && core::InStr(path, ":") == 0) path = "POS\\" + path;
  // Only the part after the last backslash is searched for a dot, so one in a folder name does not
  // count. ZIPS becomes POS\ZIPS.POS and A:ZIPS becomes A:ZIPS.POS.
  std::string last = path.substr(path.find_last_of('\\') + 1);
  if (last.find('.') == std::string::npos) path += ".POS";
  return path;
}

// The other overlay files, listed on the second page so the map stays whole on the first.
void ListOverlayFiles(Program& p) {
  // Leaves page 1 active and visible; OverlaysMenu puts page 0 back once the name has been typed.
  auto& screen = p.platform.Screen();
  screen.SetActivePage(1);
  screen.SetVisualPage(1);
  core::ClearScreen(p);
  core::PrintLine(p, " Overlay files in POS:");
  core::PrintLine(p);
  std::vector<std::string> names = p.platform.Disk().List("POS\\*.*");
  const int per_row = 5, rows = std::max(1, p.core.ScreenRows - 6);
  std::size_t shown = std::min(names.size(), static_cast<std::size_t>(rows * per_row));
  for (std::size_t i = 0; i < shown; ++i) {
    core::Print(p, core::PadTo(" " + names[i], 16));
    if ((i + 1) % per_row == 0 || i + 1 == shown) core::PrintLine(p);
  }
}

double Wrap180(double lon) {
  while (lon > 180) lon -= 360;
  while (lon < -180) lon += 360;
  return lon;
}

struct CapGridBox {
  std::string name;
  double lat = 0, lon = 0;  // north-west corner, longitude west positive
  int cols = 0, rows = 0;
};

// Fields sit at fixed columns: name 1 to 6, latitude 8 to 12, longitude 14 to 18, columns 20 to
// 21, rows 23 to 24. An empty slot of CapGrids is too short and is refused.
bool ParseCapGrid(const std::string& record, CapGridBox& box) {
  if (record.size() < 24) return false;
  box.name = core::Left(record, 6);
  box.lat = core::Val(core::Mid(record, 8, 5));
  box.lon = core::Val(core::Mid(record, 14, 5));
  box.cols = static_cast<int>(core::Val(core::Mid(record, 20, 2)));
  box.rows = static_cast<int>(core::Val(core::Mid(record, 23, 2)));
  return box.cols > 0 && box.rows > 0;
}

void LoadCapGrids(Program& p) {
  auto& m = p.maps;
  // Set before the read, so a file that cannot be read is not tried again by later calls.
  m.CapGridsLoaded = true;
  std::vector<std::string> lines;
  const std::string file = "SYSTEM\\CAPGRID.dat";
  if (!core::FileOk(p, p.platform.Disk().ReadLines(file, lines), file)) return;
  for (int i = 0; i < kCapGridRecords && i < static_cast<int>(lines.size()); ++i)
    m.CapGrids[static_cast<size_t>(i)] = core::PadTo(lines[static_cast<size_t>(i)], 24);
}

// Lines every step degrees through the screen, on whole multiples of step.
void LatitudeLines(Program& p, double step, int colour, bool dotted_quarters) {
  auto& m = p.maps;
  auto& screen = p.platform.Screen();
  const int bottom = Round(350 * p.core.VScale);
  // The walk goes outward from the view centre and stops at the first line off the screen.
  // Latitude 38.1 with step 0.25 gives first = 38.0; north starts at 38.25 and south at 38.0, so
  // no line is drawn twice.
  double first = std::floor(m.ViewLat / step) * step;
  for (int dir : {1, -1}) {
    for (double lat = dir > 0 ? first + step : first;; lat += dir * step) {
      int y = ProjectY(p, lat);
      if (y < 0 || y >= bottom) break;
      bool whole = std::fabs(lat - std::round(lat)) < 1e-6;
      screen.Line(0, y, 639, y, colour, dotted_quarters && !whole ? kDotted : 0xFFFF);
    }
  }
}

void LongitudeLines(Program& p, double step, int colour, bool dotted_quarters) {
  auto& m = p.maps;
  auto& screen = p.platform.Screen();
  const int bottom = Round(350 * p.core.VScale);
  double first = std::floor(m.ViewLon / step) * step;
  for (int dir : {1, -1}) {
    for (double lon = dir > 0 ? first + step : first;; lon += dir * step) {
      int x = ProjectX(p, lon);
      if (x < 0 || x >= 640) break;
      bool whole = std::fabs(lon - std::round(lon)) < 1e-6;
      screen.Line(x, 0, x, bottom, colour, dotted_quarters && !whole ? kDotted : 0xFFFF);
    }
  }
}

}  // namespace

// --- map borders ---------------------------------------------------------------------------

int BorderColour(double range) {
  // Each doubling is one colour: range 64 gives 9 + 6 = 15, and 128 gives 16, which wraps to 9.
  // The small addend keeps an exact power of two from landing just under its whole number. From
  // 16384 up the final clamp holds the colour at 15.
  int colour = range > 0 ? 9 + static_cast<int>(std::floor(std::log2(range) + 0.00001)) : 9;
  if (colour < 9) colour = 9;
  if (colour > 15) colour -= 7;
  return std::clamp(colour, 9, 15);
}

void MapBorders(Program& p, double lon, double lat, double range, const std::string& name,
                bool overlap) {
  auto& m = p.maps;
  auto& screen = p.platform.Screen();
  const int x = ProjectX(p, lon), y = ProjectY(p, lat);
  // A small cross marks the centre of maps between half and twice the view range. It comes before
  // the ShowBorders test, so it appears with the borders off too.
  if (2 * range > m.ViewRange && m.ViewRange > range / 2) {
    int colour = range >= m.ViewRange ? 14 : 15;
    screen.Line(x - 3, y, x + 3, y, colour);
    screen.Line(x, y - 3, x, y + 3, colour);
  }
  p.core.WhereAmI = "finished MapBrdrs";
  if (m.ShowBorders == 0) return;
  // Keeps DetailRange between 0.5 and the view range, which also bounds the changes made by
  // BorderKey.
  m.DetailRange = std::min(std::max(m.DetailRange, 0.5f), m.ViewRange);
  if (range <= m.DetailRange) return;
  // Half-height in pixels. A map of the view's own range gets 10000 / 60, about 167, before VScale
  // and a half-width of 300, close to a full screen.
  const double h = range * m.PixelsPerDegree / 60;
  const double w = 1.8 * h, vh = h * p.core.VScale;
  const int colour = BorderColour(range);
  const int x0 = Round(x - w), y0 = Round(y - vh), x1 = Round(x + w), y1 = Round(y + vh);
  if (overlap && range < 4096) {
    screen.FillBox(x0, y0, x1, y1, colour);
  } else {
    // Maps far larger than those asked for are outlined in black: only their names show.
    screen.Box(x0, y0, x1, y1, range <= 2 * m.DetailRange ? colour : 0);
  }
  if (range > m.ViewRange / 4) DrawLabel(p, x1, y1, core::RTrim(name), 1, colour);
}

void DrawMapBorders(Program& p, bool overlap) {
  auto& m = p.maps;
  for (int i = 1; i <= m.MapListCount && i <= kMapListSize; ++i) {
    const MapListEntry& entry = m.MapList[static_cast<size_t>(i)];
    MapBorders(p, entry.MapLon, entry.MapLat, entry.MapExtent, entry.MapName, overlap);
  }
}

void BorderBanner(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  if (m.ShowBorders == 0 || s.ScreenDozing) return;
  const int row = s.ScreenRows - 1;
  core::Locate(p, row, 1);
  core::Print(p, core::PadTo(" Showing BORDERS of all MAPS in MAPLIST." + m.MapListSuffix +
                                 " file with ranges of about" +
                                 core::NumberText(std::floor(m.DetailRange)) + "mi.",
                             80));
  FrameRow(p, row, 0, 639, 14);
  core::Locate(p, row + 1, 1);
  core::Print(
      p, core::PadTo(
             " Use SPACE BAR to cancel, ']' to see smaller maps and '[' to see larger maps.", 80));
  FrameRow(p, row + 1, 0, 639, 14);
}

bool BorderKey(Program& p, char key) {
  auto& m = p.maps;
  if (m.ShowBorders == 0) return false;
  if (key == ' ') {
    m.ShowBorders = 0;
    m.ShowOverlaps = 0;
    m.DetailRange = m.ViewRange;
    return false;  // the key goes on to draw the plain map
  }
  if (key != ']' && key != '[') return false;
  // Halving lets smaller maps through the test in MapBorders: from 64, one "]" gives 32 and a map
  // of range 48 appears. Doubling past the view range is cut back there.
  m.DetailRange = static_cast<float>(m.DetailRange * (key == ']' ? 0.5 : 2));
  RedrawMap(p);
  return true;
}

// --- Maidenhead grid -----------------------------------------------------------------------

std::string Locator(double lat, double lon) {
  // Latitude 40.5 and longitude 75.25 west give x = 1257 and y = 3132, which read FN20jm: 240
  // subsquares to a field, 24 to a square, the remainder to the last pair.
  double east = Wrap180(-lon);
  // Whole subsquares (5' of longitude by 2.5' of latitude) from the south-west corner of the
  // world; the poles and the antimeridian stay in the last field.
  long x = std::lround(std::floor((east + 180) * 12 + 1e-7));
  long y = std::lround(std::floor((std::clamp(lat, -90.0, 90.0) + 90) * 24 + 1e-7));
  x = std::clamp(x, 0L, 360L * 12 - 1);
  y = std::clamp(y, 0L, 180L * 24 - 1);
  std::string text;
  text += static_cast<char>('A' + x / 240);
  text += static_cast<char>('A' + y / 240);
  text += static_cast<char>('0' + (x / 24) % 10);
  text += static_cast<char>('0' + (y / 24) % 10);
  text += static_cast<char>('a' + x % 24);
  text += static_cast<char>('a' + y % 24);
  return text;
}

void GridSquares(Program& p, bool draw) {
  auto& m = p.maps;
  if (draw) {
    // Wide views get fields of 10 by 20 degrees, closer ones squares of 1 by 2.
    bool fields = m.ViewRange >= 600;
    LatitudeLines(p, fields ? 10 : 1, 1, false);
    LongitudeLines(p, fields ? 20 : 2, 1, false);
  }
  m.GridSquareText = Locator(m.CursorLat, m.CursorLon);
  core::Locate(p, 4, 2);
  core::Print(p, "GS " + m.GridSquareText + "  ");
  FrameRow(p, 4, 0, 8 * 12, 10);
}

// --- CAPgrids ------------------------------------------------------------------------------

bool CapGridEnabled(const Program& p) { return p.config.CapGridMode != 2; }

void CapGrid(Program& p, double range) {
  auto& m = p.maps;
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  if (s.CurPage != " MP") return;
  if (!m.CapGridsLoaded) LoadCapGrids(p);
  const int mode = p.config.CapGridMode;
  std::vector<CapGridBox> boxes;
  m.CapGridAtCursor = -1;
  for (const std::string& record : m.CapGrids) {
    CapGridBox box;
    if (!ParseCapGrid(record, box)) continue;
    // CapGridAtCursor counts parsed boxes, so it indexes boxes and can differ from the place in
    // m.CapGrids. North and west edges belong to a box, south and east ones do not, so neighbours
    // never share the cursor; where boxes overlap the later record wins.
    boxes.push_back(box);
    bool inside = m.CursorLat <= box.lat && m.CursorLat > box.lat - box.rows * kCell &&
                  m.CursorLon <= box.lon && m.CursorLon > box.lon - box.cols * kCell;
    if (inside) m.CapGridAtCursor = static_cast<int>(boxes.size()) - 1;
  }
  if (m.ViewRange > 64 && mode == 1) {
    for (const auto& box : boxes) {
      int x0 = ProjectX(p, box.lon), y0 = ProjectY(p, box.lat);
      int x1 = ProjectX(p, box.lon - box.cols * kCell),
          y1 = ProjectY(p, box.lat - box.rows * kCell);
      screen.Box(x0, y0, x1, y1, 14);
      DrawLabel(p, x0 + 8 * 7, y0 + s.RowHeight + 2, box.name, 0, 14);
    }
  }
  // In automatic mode cells need a view of 16 or less and at most an eighth of the map's range: a
  // map of 256 shows them at 16, one of 64 at 8. Enabled mode shows them from 64 down.
  bool zoomed = (m.ViewRange <= range / 8 && m.ViewRange <= 16) || (m.ViewRange <= 64 && mode == 1);
  if (!zoomed) return;
  bool dotted = m.ViewRange <= 16;
  LatitudeLines(p, kCell, 14, dotted);
  LongitudeLines(p, kCell, 14, dotted);
  if (m.CapGridAtCursor < 0) return;
  // Cells are numbered row by row from the north-west corner.
  const CapGridBox& box = boxes[static_cast<size_t>(m.CapGridAtCursor)];
  for (int r = 0; r < box.rows; ++r) {
    for (int c = 0; c < box.cols; ++c) {
      int x = ProjectX(p, box.lon - (c + 0.5) * kCell);
      int y = ProjectY(p, box.lat - (r + 0.5) * kCell);
      if (!OnScreen(p, x, y)) continue;
      // In a box of 8 columns the first cell of the second row is 1 * 8 + 0 + 1 = 9.
      std::string number = std::to_string(r * box.cols + c + 1);
      DrawLabel(p, x + 4 * static_cast<int>(number.size()), y, number, 0, 14);
    }
  }
}

// --- range rings ---------------------------------------------------------------------------

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
  // Along one meridian a degree is 60 nautical miles; this form also avoids acos near 1, where
  // small distances lose precision.
  if (lon1 == lon2) return 60 * std::fabs(lat1 - lat2);
  double a1 = lat1 / kRadian, a2 = lat2 / kRadian;
  double c =
      std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos((lon2 - lon1) / kRadian);
  // Rounding can push c slightly past 1, where acos would return NaN.
  return 60 * std::acos(std::clamp(c, -1.0, 1.0)) * kRadian;
}

double BearingDeg(double lat1, double lon1, double lat2, double lon2) {
  double a1 = lat1 / kRadian, a2 = lat2 / kRadian;
  double d = (lon1 - lon2) / kRadian;  // eastward difference: longitudes are west positive
  // Zero is north and angles grow clockwise. From 0, 0 to a point 10 degrees west, d is -10
  // degrees, atan2 gives -90 and the result is 270.
  double b = std::atan2(std::sin(d) * std::cos(a2),
                        std::cos(a1) * std::sin(a2) - std::sin(a1) * std::cos(a2) * std::cos(d));
  double deg = std::fmod(b * kRadian + 360, 360);
  return deg;
}

void RangeRings(Program& p, int mode) {
  auto& m = p.maps;
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  const int cx = 320, cy = s.MapCentreY;
  // The old line is painted out from its kept end point, since the cursor may have moved. Mode 0
  // then renews just the line and the readout.
  if (m.RangeLineShown) {
    screen.Line(cx, cy, m.RangeLineX, m.RangeLineY, 0, kDashed);
    screen.Line(cx, cy, m.RangeLineX, m.RangeLineY, 0);
    m.RangeLineShown = false;
  }
  s.WhereAmI = "RR";
  if (mode != 0) {
    UpdateProjection(p);
    for (int k = 1; k <= 4; ++k) {
      // PixelsPerDegree times ViewRange is 10000, so the radii stay 49, 98, 147 and 196 pixels at
      // any zoom. Only the labels change: 16, 32, 48 and 64 for a view range of 64.
      int radius = Round(k * m.PixelsPerDegree * m.ViewRange / 204);
      screen.Circle(cx, cy, radius, k < 4 ? 8 : 7);
      int row = Round((k * 36 * s.VScale + cy) / s.RowHeight);
      if (row < 2 || row > s.ScreenRows - 3) continue;
      core::Locate(p, row, 39);
      core::Print(p, core::NumberText(std::floor(k * m.ViewRange / 4.0)));
    }
  }
  // The centre-to-cursor line, and the bearing and distance along it.
  int x = ProjectX(p, m.CursorLon), y = ProjectY(p, m.CursorLat);
  if (OnScreen(p, x, y) && (x != cx || y != cy)) {
    screen.Line(cx, cy, x, y, 14, kDashed);
    m.RangeLineShown = true;
    m.RangeLineX = x, m.RangeLineY = y;
  }
  double nm = DistanceNm(m.ViewLat, m.ViewLon, m.CursorLat, m.CursorLon);
  double distance = 0;
  std::string unit;
  if (m.MetricUnits != 0) {
    // Distances below one unit switch to metres or feet: 0.5 nautical miles is 0.575 miles, or
    // about 3038 feet.
    distance = nm * 1.8516, unit = "km";
    if (distance < 1) distance *= 1000, unit = "m ";
  } else {
    distance = nm * 1.1508, unit = "mi";
    if (distance < 1) distance *= 5280, unit = "ft";
  }
  int bearing =
      static_cast<int>(std::lround(BearingDeg(m.ViewLat, m.ViewLon, m.CursorLat, m.CursorLon))) %
      360;
  core::Locate(p, 4, 2);
  core::Print(p, core::PadTo(std::to_string(bearing), 3) + "\xF8" +
                     core::Left(core::NumberText(distance), 5) + unit + " ");
  FrameRow(p, 4, 0, 8 * 13, 10);
}

// --- menus ---------------------------------------------------------------------------------

int OverlaysMenu(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  std::string key =
      Ask(p, "OVERLAYS:  ATV, Digis, Freqs, Gates, NWS, Other, RShcks, Stores, Wrecks, Zips");
  const OverlayChoice* choice = nullptr;
  for (const auto& c : kOverlays)
    if (key.size() == 1 && key[0] == c.key) choice = &c;
  if (!choice) return redraw::kNothing;

  std::string name = choice->file ? choice->file : "";
  if (!choice->file) {
    bool listed = s.TwoPages == 1 && p.platform.AllowSecondPage();
    if (listed) {
      ListOverlayFiles(p);
    } else {
      core::ShowHelpLine(p, "Do FILES-DOS then DIR POS for list", 14);
    }
    std::string answer, prompt = "Enter Other filename [" + m.LastOverlayName + "]";
    double number = 0;
    core::PromptInput(p, answer, number, prompt);
    if (listed) {
      p.platform.Screen().SetActivePage(0);
      p.platform.Screen().SetVisualPage(0);
    }
    if (!answer.empty()) m.LastOverlayName = answer;
    name = m.LastOverlayName;
    if (core::Trim(name).empty()) return redraw::kNothing;
  }

  std::vector<std::string> lines;
  const std::string path = OverlayPath(name);
  if (!core::FileOk(p, p.platform.Disk().ReadLines(path, lines), path)) return redraw::kNothing;
  // Saved after the last early return, so each path that changes PhgMode also restores it.
  const int saved_phg = p.display.PhgMode;
  if (choice->phg) p.display.PhgMode = -1;
  const bool add = Ask(p, "[A] Add to p-list or Onetime-Overlay [O]") == "A";
  if (m.ViewRange > choice->label_range) m.FeatureCalls = 0;

  // Lines starting with * are shown to the operator and lines without ! are skipped. The rest
  // become station records in the slot just past StationCount: the name padded to 9, the time
  // stamp, then the text after the !. Until StationCount moves, each point overwrites the one
  // before.
  for (const std::string& line : lines) {
    if (core::Left(line, 1) == "*") {
      ShowOnly(p, line);
      continue;
    }
    int bang = core::InStr(line, "!");
    if (bang == 0) continue;
    const int slot = s.StationCount + 1;
    if (slot > core::kMaxStations) break;
    auto& record = s.Stations[static_cast<size_t>(slot)];
    record = core::PadTo(
        core::PadTo(core::Left(line, bang - 1), 9) + " *" + s.ZuluStamp + core::Mid(line, bang + 1),
        core::kRecordWidth);
    s.StationPaths[static_cast<size_t>(slot)] = std::string(core::kPathWidth, ' ');
    bool drawn = display::DrawStation(p, slot, display::kNormalColour);
    // A point joins the table only when DrawStation reports it drawn. The last slot is never
    // claimed here, so one remains for scratch use.
    if (add && drawn && slot < core::kMaxStations) s.StationCount = slot;
  }
  // A one-time overlay leaves nothing behind in the table.
  if (s.StationCount + 1 <= core::kMaxStations)
    s.Stations[static_cast<size_t>(s.StationCount + 1)].clear();
  p.display.PhgMode = saved_phg;
  m.FeatureCalls = -1;
  return redraw::kNothing;
}

int CapGridsEntry(Program& p) {
  std::string key = Ask(p, "CAPgrids:  Automatic, Enable, Disable");
  int& mode = p.config.CapGridMode;
  if (key == "A") {
    mode = 0;
  } else if (key == "E") {
    mode = 1;
  } else if (key == "D") {
    mode = 2;
  } else {
    return redraw::kNothing;
  }
  // A new mode changes what belongs on the map; any other key leaves it as it was.
  return redraw::kChooseMap;
}

int GridSquaresEntry(Program& p) {
  GridSquares(p, true);
  return redraw::kNothing;
}

int RangeRingsEntry(Program& p) {
  RangeRings(p, 1);
  return redraw::kNothing;
}

}  // namespace maps
