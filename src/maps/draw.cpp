/*
 * Draws the map screen in layers. DrawMap finds the chosen map in a slot or loads it, then
 * PlotMapLines sets the projection and strokes the polylines, BordersAndLabels adds outlines and
 * place names, and the stations, banners and cursor follow on top. Labels and cursor are placed
 * with the projection values in p.maps that PlotMapLines brought up to date, so it has to run
 * before them after a change of view.
 */
#include "maps/draw.h"

#include <algorithm>
#include <cmath>

#include "core/clock_stamps.h"
#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "display/symbols.h"
#include "maps/map_slots.h"
#include "maps/maplist.h"
#include "maps/menu_lines.h"
#include "maps/overlays.h"
#include "maps/projection.h"
#include "objects/df.h"
#include "objects/objects.h"
#include "stations/commands.h"
#include "stations/pages.h"
#include "stations/traffic.h"

namespace maps {

namespace {

constexpr uint16_t kSolid = 0xFFFF;
constexpr uint16_t kDashed = 0x00FF;

// Beyond this a segment is cut down to the screen first, so that a line
// towards a far-off point costs no more than one across the screen.
constexpr int kNear = 2048;

// Text rows count from 1, so row 3 at a row height of 14 is framed from y = 28 to 41.
void Frame(Program& p, int first_row, int last_row, int x0, int x1, int colour) {
  int h = p.core.RowHeight;
  p.platform.Screen().Box(x0, (first_row - 1) * h, x1, last_row * h - 1, colour);
}

void PrintAt(Program& p, int row, int col, std::string_view text) {
  core::Locate(p, row, col);
  core::Print(p, text);
}

// To the nearest pixel, halves away from zero, as lround does; this runs for
// every map point, and the library call was a tenth of the redraw.
int ToPixel(double v) {
  // The limits are tested before the cast, because converting a NaN or a double too large for int
  // is undefined in C++.
  if (!(v > -kFarAway)) return -kFarAway;  // also NaN
  if (v > kFarAway) return kFarAway;
  return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Cohen-Sutherland against a box a little larger than the screen.
bool ClipToScreen(double& x0, double& y0, double& x1, double& y1, double width, double height) {
  const double left = -8, top = -8, right = width + 8, bottom = height + 8;
  auto code = [&](double x, double y) {
    int c = 0;
    if (x < left) c |= 1;
    if (x > right) c |= 2;
    if (y < top) c |= 4;
    if (y > bottom) c |= 8;
    return c;
  };
  int c0 = code(x0, y0), c1 = code(x1, y1);
  // Each pass accepts, rejects or moves one outer end to an edge. A shared bit means both ends lie
  // beyond the same edge; rejecting that first also keeps the divisors below from being zero. On a
  // screen 640 wide, (-5000, 100) to (300, 100) becomes (-8, 100) to (300, 100).
  for (int pass = 0; pass < 8; ++pass) {
    if (!(c0 | c1)) return true;
    if (c0 & c1) return false;
    int out = c0 ? c0 : c1;
    double x = 0, y = 0;
    if (out & 8) {
      x = x0 + (x1 - x0) * (bottom - y0) / (y1 - y0), y = bottom;
    } else if (out & 4) {
      x = x0 + (x1 - x0) * (top - y0) / (y1 - y0), y = top;
    } else if (out & 2) {
      y = y0 + (y1 - y0) * (right - x0) / (x1 - x0), x = right;
    } else {
      y = y0 + (y1 - y0) * (left - x0) / (x1 - x0), x = left;
    }
    if (out == c0) {
      x0 = x, y0 = y, c0 = code(x0, y0);
    } else {
      x1 = x, y1 = y, c1 = code(x1, y1);
    }
  }
  return !(c0 | c1);
}

void MapLine(core::Raster& screen, int x0, int y0, int x1, int y1, int colour, uint16_t style) {
  if (std::abs(x0) > kNear || std::abs(y0) > kNear || std::abs(x1) > kNear ||
      std::abs(y1) > kNear) {
    double ax = x0, ay = y0, bx = x1, by = y1;
    if (!ClipToScreen(ax, ay, bx, by, screen.Width(), screen.Height())) return;
    x0 = ToPixel(ax), y0 = ToPixel(ay), x1 = ToPixel(bx), y1 = ToPixel(by);
  }
  screen.Line(x0, y0, x1, y1, colour, style);
}

bool HexDigit(char c, int& value) {
  if (c >= '0' && c <= '9') {
    value = c - '0';
    return true;
  }
  if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
    return true;
  }
  return false;
}

std::string Degrees(double value, int degree_digits) {
  long hundredths = std::lround(std::fabs(value) * 6000);  // of a minute
  long degrees = hundredths / 6000;
  long minutes = hundredths % 6000;
  std::string text = std::to_string(degrees);
  while (static_cast<int>(text.size()) < degree_digits) text.insert(0, "0");
  std::string mins = std::to_string(minutes);
  while (mins.size() < 4) mins.insert(0, "0");
  return text + mins.substr(0, 2) + "." + mins.substr(2);
}

std::string RangeNumber(double value) { return core::NumberText(value); }

}  // namespace

void SetMapDefaults(Program& p) {
  auto& m = p.maps;
  m.FeatureAll = -1;
  m.FeatureBorders = -1;
  m.FeatureCalls = -1;
  m.FeatureDim = 0;
  m.FeatureHeadings = -1;
  m.FeatureRoads = -1;
  m.RailsGrey = 0;
  m.FeatureWater = -1;
  m.ShowBorders = 0;
  m.ShowOverlaps = 0;
  m.RedrawMode = 0;
}

std::string LatitudeText(double lat) { return Degrees(lat, 2) + (lat < 0 ? "S" : "N"); }

// West is positive. At most one turn is added or taken off, so the input must lie within 540
// degrees of zero: 190 becomes -170 and prints as 17000.00E.
std::string LongitudeText(double lon) {
  if (lon > 180)
    lon = -(360 - lon);
  else if (lon < -180)
    lon = 360 + lon;
  return Degrees(lon, 3) + (lon < 0 ? "E" : "W");
}

void DrawMap(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  s.CurPage = " MP";
  if (m.CurMapEntry < 1 || m.CurMapEntry > kMapListSize) m.CurMapEntry = 1;
  const std::string& name = m.MapList[m.CurMapEntry].MapName;
  int previous = m.CurSlot;
  // The name is copied because LoadMap may put another file into the same slot, and then the slot
  // number alone would not show that the map has changed.
  std::string previous_file = previous >= 0 ? m.Slots[previous].SlotFile : std::string();
  int found = -1;
  for (int i = 0; i < kSlotCount; ++i) {
    if (m.Slots[i].SlotFile == name && !name.empty()) found = i;
  }
  if (found >= 0) {
    m.CurSlot = found;
  } else {
    LoadMap(p);
  }
  // A new map starts with label detail equal to the view range, unless the borders display has set
  // its own.
  if (m.ShowBorders != -1 && m.CurSlot >= 0 &&
      (m.CurSlot != previous || m.Slots[m.CurSlot].SlotFile != previous_file)) {
    m.DetailRange = m.ViewRange;
  }
  if (!m.MapFilesOpened) {
    core::ClearScreen(p);
    core::Print(p, "Can't find MAPS!  Did you use PKUNZIP -d when you installed VORN???");
    p.platform.Present();
    throw core::ProgramExit{1};
  }
  m.ViewRange = std::clamp(m.ViewRange, 1.0f, 8192.0f);

  PlotMapLines(p);
  BordersAndLabels(p);
  if (CapGridEnabled(p)) CapGrid(p, m.MapList[m.CurMapEntry].MapExtent);
  if (objects::DfPlotOn(p)) objects::DrawDfPlot(p);
  // A waiting key means that line drawing was cut short, so the stations are skipped too.
  if (m.PendingKey.empty()) display::RedrawStations(p);
  if (s.HookedStation >= 0) stations::RehookNearest(p);
  if (m.QthHintPending) ShowQthHint(p);
  stations::ShowFilterBanner(p);
  ShowRangeBox(p);

  m.CursorLat = m.ViewLat;
  m.CursorLon = m.ViewLon;
  ShowCursor(p);
  // The pointer goes where the cursor is, so the next mouse reading does not pull the cursor away
  // from the centre.
  p.platform.SetMousePosition(320, s.MapCentreY);
  if (!m.SuggestionText.empty() && m.ViewRange < 128) {
    PrintAt(p, s.ScreenRows - 1, 2, m.SuggestionText);
    Frame(p, s.ScreenRows - 1, s.ScreenRows - 1, 0, 288, 15);
  }
  if (m.LockedSlot != -1) {
    PrintAt(p, 3, 56, "Event MAP locked >= 1 mi");
    Frame(p, 3, 3, 436, 639, 13);
  }
  s.MapNeedsRedraw = false;
}

void PlotMapLines(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  if (m.RedrawMode == 0) {
    core::ClearScreen(p);
    // The clear has removed the XOR mark. With the flag still set, ShowCursor would draw a stray
    // mark while meaning to erase one.
    m.CursorMarkShown = false;
    p.stations.StationCircleX = -1;
  }
  if (m.LockedSlot != -1) m.CurSlot = m.LockedSlot;
  if (m.FeatureAll == 0) RangeRings(p, 1);
  UpdateProjection(p);

  if (m.RadarRange > 0 && s.CurPage.starts_with(" MP")) {
    {
      core::LatLon own = core::RecordLatLon(s.Stations[0]);
      int x = ProjectX(p, own.lon), y = ProjectY(p, own.lat);
      double half_h = m.RadarRange * m.PixelsPerDegree;
      int hh = ToPixel(half_h * s.VScale), hw = ToPixel(half_h * 1.371);
      int colour = m.RadarWatch == "N" ? 8 : (m.RadarWatch == "S" ? 14 : 12);
      // Filled before the polylines are drawn, so the map lines stay visible on top of it.
      if (screen.Colours() == 16) screen.FillBox(x - hw, y - hh, x + hw, y + hh, 8);
      screen.Box(x - hw, y - hh, x + hw, y + hh, colour);
    }
  }

  if (m.CurSlot >= 0 && m.CurSlot < kSlotCount) {
    MapSlot& slot = m.Slots[m.CurSlot];
    core::ShowNotice(p, core::RTrim(slot.SlotFile), 15);
    core::ClockStamps(p);
    // A map counts as too coarse once 900 / SlotScale exceeds the view range: at scale 60 its
    // lines disappear below a range of 15. Testing the scale first guards the division.
    bool coarse = slot.SlotScale > 0 && 900 / slot.SlotScale > m.ViewRange;
    if (m.FeatureAll != 0 && !coarse && m.RedrawMode != 1 && slot.SlotScale > 0) {
      if (m.ViewRange > m.MapListRawRange / 2) {
        const SavedView& home = m.SavedViews[1];
        int r = ToPixel(m.PixelsPerDegree * m.MapListRawRange / 51);
        if (r < kNear) screen.Circle(ProjectX(p, home.Lon), ProjectY(p, home.Lat), r, 1);
      }
      if (objects::TracksFollowed(p)) objects::UpdateMapTracks(p);

      s.WhereAmI = "in PltLines";
      // Points are offsets from the slot's origin, so two factors and one origin place them all.
      // With 6 pixels per degree and SlotScale 60, ky is 0.1 and a PointY of 50 falls 5 pixels
      // below y0.
      const double ky = m.PixelsPerDegree / slot.SlotScale;
      const double kx = ky * m.LonFactor;
      // The origin without the far-away clamps: a big map's corner lies many
      // view ranges away when zoomed in, and clamping it would move every point.
      const double x0 = std::round((m.ViewLon - (slot.SlotLon + m.MapOffsetLeft / 120000.0)) *
                                       m.PixelsPerDegree * m.LonFactor +
                                   320);
      const double y0 = std::round((m.ViewLat - (slot.SlotLat + m.MapOffsetUp / 120000.0)) *
                                       m.PixelsPerDegree * s.VScale +
                                   s.MapCentreY);
      bool drawn = false;
      bool have_last = false;
      int colour = 0;
      uint16_t style = kSolid;
      int last_x = 0, last_y = 0;
      for (int i = 1; i <= slot.SlotPointCount; ++i) {
        int px = slot.PointX[i];
        int py = slot.PointY[i];
        // PointX 0 marks a header that opens a polyline and carries its colour code in PointY, so
        // a real point cannot have PointX 0. Points before the first header are skipped, as drawn
        // starts out false.
        if (px != 0) {
          if (!drawn) continue;
          int x = ToPixel(px * kx + x0);
          int y = ToPixel(py * ky + y0);
          if (have_last) {
            MapLine(screen, last_x, last_y, x, y, colour, style);
          } else {
            screen.Pixel(x, y, colour);
            have_last = true;
          }
          last_x = x, last_y = y;
          continue;
        }
        int code = py;
        drawn = true;
        // The code is both feature class and colour, so the switches are tested on it before
        // dimming changes the colour.
        if ((code == 4 || code == 7 || code == 12) && m.FeatureRoads == 0) drawn = false;
        if (code == 3 && m.FeatureWater == 0) drawn = false;
        if (code == 6 && m.FeatureBorders == 0) drawn = false;
        colour = code;
        // Bright codes drop by 8 to their dark partners, 11 to 3 for example, while 12 stays
        // bright.
        if (code > 8 && code != 12 && (m.FeatureDim != 0 || m.ShowBorders != 0)) colour = code - 8;
        // Notes where the last polyline of colour 13 lies: with its header at 40 and the next
        // header at 55, its points run from 41 up to but not including 55. With no header after
        // it, TrackLineEnd stays 0.
        if (colour == 13) {
          m.TrackLineStart = i + 1;
          m.TrackLineEnd = 0;
        } else if (m.TrackLineStart != 0 && m.TrackLineEnd == 0) {
          m.TrackLineEnd = i;
        }
        colour &= 15;
        style = kSolid;
        if (colour == 8) {
          style = kDashed;
          if (m.RailsGrey != 0) colour = 7;
        }
        have_last = false;
        // Polled once per polyline, not per point. Reading takes the key, so it is stored in
        // PendingKey or it would be lost.
        std::string key = p.platform.ReadKey();
        if (!key.empty()) {
          m.PendingKey = key;
          break;
        }
      }
      if (core::IsOn(p.devices.CountyOutlines)) stations::PlotWarnings(p, slot.SlotLabelCount);
    }
    slot.SlotAge += 1;
  }
  m.RedrawMode = 0;
  ShowScaleBar(p);
  if (m.LockedSlot != -1) screen.Box(1, 1, screen.Width() - 1, ToPixel(336 * s.VScale), 15);
}

void BordersAndLabels(Program& p) {
  auto& m = p.maps;
  if (m.ShowOverlaps != 0) DrawMapBorders(p, true);
  DrawMapBorders(p, false);
  BorderBanner(p);
  if (m.ShowBorders != -1) {
    PlotLabels(p);
    maps::ShowMenuLines(p);
  }
}

void PlotLabels(Program& p) {
  auto& m = p.maps;
  if (m.CurSlot < 0 || m.CurSlot >= kSlotCount) return;
  const MapSlot& slot = m.Slots[m.CurSlot];
  // ViewRange cancels out in the test below, so a label shows when its LabelRange is at least
  // DetailRange. With ViewRange 32 and DetailRange 16, a range of 20 gives r = 40 and shows, while
  // 12 gives 24 and does not.
  double f = m.DetailRange > 0 ? m.ViewRange / m.DetailRange : 1;
  for (int i = 1; i <= slot.SlotLabelCount; ++i) {
    int x = ProjectX(p, slot.LabelLon[i]);
    int y = ProjectY(p, slot.LabelLat[i]);
    double r = slot.LabelRange[i] * f;
    std::string text = core::RTrim(slot.LabelText[i]);
    int colour = m.LabelColour;
    // An underscore in third place marks another kind of label: AB_Name prints as Name, in colour
    // 6 and with half the range. The fixed colour keeps it on the map even when LabelColour is 0.
    if (core::Mid(text, 3, 1) == "_") {
      colour = 6;
      r /= 2;
      text = core::Mid(text, 4);
    }
    if (m.ViewRange > r || colour == 0) continue;
    DrawLabel(p, x, y, text, 0, colour);
  }
  p.core.WhereAmI = "PlotLabels>";
}

void DrawLabel(Program& p, int x, int y, std::string_view text_in, int row_offset, int colour) {
  auto& s = p.core;
  s.WhereAmI = "in dolabels";
  std::string text(text_in);
  int prefix = 0;
  char table = '/';
  // The prefix is read and then cut off: $-4Home draws symbol - from table / in colour 4 and
  // leaves Home. A colour that is 0 or not an upper-case hex digit gives 7, and a text too short
  // for its prefix prints as it stands.
  if (!text.empty() && text[0] == '$' && text.size() >= 3) {
    prefix = 3;
  } else if (!text.empty() && text[0] == '#' && text.size() >= 4) {
    prefix = 4;
    table = text[1];
  }
  if (prefix > 0) {
    char symbol = text[static_cast<std::size_t>(prefix - 2)];
    int symbol_colour = 7;
    int value = 0;
    if (HexDigit(text[static_cast<std::size_t>(prefix - 1)], value) && value != 0)
      symbol_colour = value;
    display::DrawSymbol(p, std::string{table, symbol}, 0, x, y, symbol_colour);
    text = core::Mid(text, prefix + 1);
  }
  int length = static_cast<int>(text.size());
  int h = s.RowHeight;
  // The symbol is already drawn, so near an edge it appears without its text. The limit on x keeps
  // the first column at 1 or more: at x = 100 a text of four letters starts in column 9 and ends
  // at pixel 95.
  if (!(y > 2 * h && y < h * (s.ScreenRows - 2) && x < 632 && x > 8 * (length + 1))) return;
  int row = static_cast<int>(std::lround(static_cast<double>(y) / h)) - row_offset;
  int col = static_cast<int>(std::lround(x / 8.0)) - length;
  int saved = s.TextColour;
  core::Locate(p, row, col);
  if (p.platform.Screen().Colours() == 16) core::Colour(p, colour);
  core::Print(p, text);
  core::Colour(p, saved);
}

void ShowCursor(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  if (!s.CurPage.starts_with(" MP")) return;
  auto& screen = p.platform.Screen();
  const core::Image& mark = s.CursorMark;
  if (m.CursorMarkShown) {
    // A second XOR at the same place restores the pixels beneath, so this uses the position stored
    // at the last draw, not the new one.
    screen.PutImage(m.CursorMarkX - 4, m.CursorMarkY - 3, mark, core::PutMode::Xor);
    m.CursorMarkShown = false;
  }
  auto unclamped = [](double v) {
    // A NaN or a far-off value becomes -50, which fails the screen test below, so no mark is
    // drawn.
    return (!(std::fabs(v) <= 10000)) ? -50 : static_cast<int>(std::lround(v));
  };
  int x = unclamped((m.ViewLon - m.CursorLon) * m.PixelsPerDegree * m.LonFactor + 320);
  int y = unclamped((m.ViewLat - m.CursorLat) * m.PixelsPerDegree * s.VScale + s.MapCentreY);
  if (x > 4 && x < 635 && y > 3 && y < 343 * s.VScale) {
    screen.PutImage(x - 4, y - 3, mark, core::PutMode::Xor);
    m.CursorMarkShown = true;
    m.CursorMarkX = x;
    m.CursorMarkY = y;
  }
  PrintAt(p, 2, 3, LatitudeText(m.CursorLat));
  PrintAt(p, 3, 2, LongitudeText(m.CursorLon));
}

void ShowRangeBox(Program& p) {
  auto& m = p.maps;
  std::string text;
  if (m.MetricUnits != 0) {
    // Above 4 the kilometres are cut to a whole number, so 8 gives 15 and 64 gives 120. At 4 or
    // less the range is simply doubled.
    double km = m.ViewRange > 4 ? std::floor(m.ViewRange * 1.875048) : m.ViewRange * 2;
    std::string number = core::ShortestNumber(km);
    text = "KiloM" + std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number;
  } else {
    std::string number = core::ShortestNumber(m.ViewRange);
    text = "Nmile" + std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number;
  }
  PrintAt(p, 1, 2, text);
  Frame(p, 1, 1, 0, 82, 12);
}

void ShowScaleBar(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  int row = s.ScreenRows - 1;
  double range = m.MetricUnits != 0 ? m.ViewRange * 1.609 : m.ViewRange;
  PrintAt(p, row, 40,
          " <---" + core::Left(RangeNumber(range), 5) +
              (m.MetricUnits != 0 ? " Kilometers ---> " : " Statute Mi ---> "));
  Frame(p, row, row, 320, 511, 14);

  std::string off;
  if (m.FeatureAll == 0) off += "A ";
  if (m.FeatureBorders == 0) off += "B ";
  if (m.FeatureCalls == 0) off += "C ";
  if (m.FeatureHeadings == 0) off += "H ";
  if (m.LabelColour == 0) off += "L ";
  if (m.FeatureRoads == 0) off += "R ";
  if (m.FeatureWater == 0) off += "W ";
  if (!off.empty()) core::ShowTopLine(p, "Features OFF = " + off, 14);

  // 160 track points count as full, so 80 shows as 50%.
  int percent = p.stations.TrackPoints * 100 / 160;
  PrintAt(p, row, 65, " Track Mem" + core::NumberText(percent) + "% ");
  Frame(p, row, row, 516, 639, 11);
}

}  // namespace maps
