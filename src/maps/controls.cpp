/*
 * Turns zoom keys, mouse readings and menu answers into changes of the shared map state in p.maps.
 * The menus mostly set a switch or a range and hand back a redraw code, leaving the drawing to the
 * caller. MapsMenu leads to the submenus, and its Up, Down and Home choices come back as extended
 * keys that ZoomKey understands. PointerEvent likewise reduces a mouse reading to a key string.
 * Lock and the mile markers draw straight on the screen instead.
 */
#include "maps/controls.h"

#include <cmath>
#include <vector>

#include "config/setup_menus.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/overlays.h"
#include "maps/projection.h"
#include "objects/df.h"
#include "stations/pages.h"
#include "stations/traffic.h"

namespace maps {

namespace {

constexpr double kPointerRepeat_s = 0.2;

// Switches hold 0 for off and -1 for on, and the complement swaps exactly those two. Another value
// would break the toggle: 1 becomes -2, which still counts as on.
int Flip(int sw) { return ~sw; }

std::string Ask(Program& p, const std::string& prompt) {
  std::string key;
  core::AskKey(p, key, prompt);
  return core::UCase(key);
}

double AskNumber(Program& p, std::string prompt, double current) {
  std::string answer;
  double number = current;
  core::PromptInput(p, answer, number, prompt);
  return number;
}

void FrameMapArea(Program& p, int colour) {
  p.platform.Screen().Box(1, 1, 639, static_cast<int>(std::lround(336 * p.core.VScale)), colour);
}

int PlotsMenu(Program& p) {
  auto& m = p.maps;
  std::string key = Ask(p, "PLOTS:  Borders, CAPgrids, DF>, Grid-sq, PwrHtGn, RngRngs, Traffic");
  if (key == "B") {
    m.ShowBorders = -1;
    m.ShowOverlaps = 0;
    // PlotLabels in effect shows a label when its LabelRange is at least DetailRange, so halving
    // this lets in more labels once they are drawn again: at a view range of 32, those of 16 and
    // up.
    m.DetailRange = m.ViewRange / 2;
    return redraw::kBordersAndLabels;
  }
  if (key == "C") return CapGridsEntry(p);
  if (key == "G") return GridSquaresEntry(p);
  if (key == "R") return RangeRingsEntry(p);
  if (key == "D") return objects::DfMenu(p);
  if (key == "P") return objects::PhgPlot(p);
  if (key == "T") return stations::TrafficPlot(p);
  return redraw::kNothing;
}

int ShowMenu(Program& p) {
  auto& m = p.maps;
  std::string key = Ask(p, "SHOW:  Alternate(Map under this one),  MapOverlaps");
  if (key == "M") {
    m.ShowBorders = -1;
    m.ShowOverlaps = -1;
    return redraw::kBordersAndLabels;
  }
  if (key == "A") {
    stations::SetDisplayFilter(p, "");
    // PlotMapLines clears the screen only in mode 0, so 99 lays the previous map over the present
    // one. It then sets the mode back to 0, so this holds for one redraw.
    m.RedrawMode = 99;
    return redraw::kPreviousMap;
  }
  return redraw::kNothing;
}

int MapConfigMenu(Program& p) {
  auto& m = p.maps;
  std::string key = Ask(p, "MAP-CONFIG: Backgrnd, ChngMplist, Distros,  ListMplsts, Offset, Save");
  if (key == "B") {
    if (p.platform.Screen().Colours() != 16) return redraw::kNothing;
    int background = static_cast<int>(AskNumber(p, "BACKground Color", p.core.TextBackground));
    int foreground = static_cast<int>(AskNumber(p, "Foreground", p.core.TextColour));
    core::Colour(p, foreground, background);
    return redraw::kChooseMap;
  }
  if (key == "C") return ChangeMapList(p);
  if (key == "D") return ListDistros(p);
  if (key == "L") return ListMapLists(p);
  if (key == "O") {
    double up = AskNumber(p,
                          "Offset map UP or DOWN(-). Enter offset in yards(" +
                              core::ShortestNumber(m.MapOffsetUp) + ")",
                          m.MapOffsetUp);
    double left = AskNumber(p,
                            "Offset map LEFT or RIGHT(-). Enter offset in yards(" +
                                core::ShortestNumber(m.MapOffsetLeft) + ")",
                            m.MapOffsetLeft);
    // PlotMapLines turns these yards into degrees at 120000 to the degree, so 2000 shifts the map
    // by one minute. An infinity or NaN would spoil every projected point and becomes 0.
    m.MapOffsetUp = static_cast<float>(std::isfinite(up) ? up : 0);
    m.MapOffsetLeft = static_cast<float>(std::isfinite(left) ? left : 0);
    return redraw::kChooseMap;
  }
  if (key == "S") return redraw::kSaveView;
  return redraw::kNothing;
}

void ToggleLock(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  // -1 stands for no lock. While a slot is locked, PlotMapLines puts it back into CurSlot at each
  // redraw, whichever map was picked.
  if (m.LockedSlot == -1) {
    m.LockedSlot = m.CurSlot;
    FrameMapArea(p, 15);
    return;
  }
  m.LockedSlot = -1;
  FrameMapArea(p, 0);
  // Objects moving along the locked map's tracks stop following them.
  for (int slot = 0; slot <= s.StationCount && slot < static_cast<int>(s.Stations.size()); ++slot) {
    std::string& record = s.Stations[static_cast<std::size_t>(slot)];
    if (core::Mid(record, core::rec::kKind, 1) == ">") core::SetMid(record, core::rec::kKind, "*");
  }
}

}  // namespace

// The factor multiplies the view range, so more than 1 zooms out: at range 32, 'I' gives 64, 'Q'
// gives 16 and 'G' keeps 32.
Zoom ZoomKey(Program& p, char key) {
  auto& m = p.maps;
  double factor = 0;
  switch (key) {
    case 'G': factor = 1; break;
    case 'I': factor = 2; break;
    case 'Q': factor = 0.5; break;
    case static_cast<char>(core::scan::kCtrlPgUp): factor = 8; break;
    case 'V': factor = 0.125; break;
    default: return Zoom::NotZoomKey;
  }
  const std::string& page = p.core.CurPage;
  if (page.starts_with("PO") || page.starts_with("LS") || page.starts_with("AL")) {
    if (key == 'G' || key == 'I' || key == 'Q') stations::ScrollListPage(p, key);
    return Zoom::Scrolled;
  }
  m.ViewRange = static_cast<float>(m.ViewRange * factor);
  // Scaling both ranges alike keeps their ratio. At the floor of 1 only DetailRange goes on
  // shrinking, which lets PlotLabels show labels of shorter range.
  m.DetailRange = static_cast<float>(m.DetailRange * factor);
  if (m.ViewRange < 1) m.ViewRange = 1;
  UpdateSuggestion(p);
  // page above refers to CurPage itself, so this must come after its tests. Until DrawMap sets the
  // map page again, ShowCursor does nothing.
  p.core.CurPage.clear();
  return Zoom::Zoomed;
}

std::string PointerEvent(Program& p, int buttons, int x, int y) {
  auto& m = p.maps;
  auto& s = p.core;
  if (x != m.LastPointerX || y != m.LastPointerY) {
    m.LastPointerX = x;
    m.LastPointerY = y;
    m.CursorLon = static_cast<float>(PixelToLon(p, x));
    m.CursorLat = static_cast<float>(PixelToLat(p, y));
    ShowCursor(p);
  }
  bool map_page = s.CurPage.starts_with(" MP");
  std::string key;
  if (!s.ScreenDozing && (buttons & 2)) {
    if (map_page) {
      int row = s.ScreenRows / 2 + 1;
      core::Locate(p, row, 26);
      core::Print(p, "ZOOM .1 .2 .5  1  2  4  8  16");
      p.platform.Screen().Box(186, static_cast<int>(std::lround(168 * s.VScale)), 440,
                              static_cast<int>(std::lround(182 * s.VScale)), 14);
      // The cursor follows the pointer, so moving to the bar would lose the chosen centre. The
      // position at the first right press is kept, and repeats of the press do not overwrite it.
      if (!m.ZoomCursorSaved) {
        m.ZoomCursorSaved = true;
        m.ZoomCursorLat = m.CursorLat;
        m.ZoomCursorLon = m.CursorLon;
      }
      m.ZoomBarOpen = true;
      key = "c";
    } else {
      key = core::ExtendedKey(core::scan::kHome);
      m.PointerRow = y;
    }
  } else if (buttons & 1) {
    key = "\r";
    if (!map_page) m.PointerRow = y;
    if (m.ZoomBarOpen) {
      m.ZoomBarOpen = false;
      // Each 24 pixels of the bar are one power of two, with factor 1 from 312 to 335: x = 344
      // gives floor(32 / 24) = 1 and doubles the range, x = 290 gives -1 and halves it.
      m.ViewRange = static_cast<float>(m.ViewRange * std::pow(2.0, std::floor((x - 312) / 24.0)));
      if (m.ViewRange < 1) m.ViewRange = 1;
      if (m.ZoomCursorSaved) {
        m.CursorLat = m.ZoomCursorLat;
        m.CursorLon = m.ZoomCursorLon;
        m.ZoomCursorSaved = false;
      }
      key = core::ExtendedKey(core::scan::kHome);
    } else if (map_page && x < 104 && y < 42 * s.VScale) {
      key = "P";
    }
  }
  if (key.empty()) return key;
  double now = p.platform.Seconds();
  // A held button is read again and again, so a key within 0.2 s of the last is dropped. A
  // negative time means no key yet, and a clock that has gone back lets the key through.
  if (m.LastPointerKeyTime >= 0 && now >= m.LastPointerKeyTime &&
      now - m.LastPointerKeyTime < kPointerRepeat_s) {
    return {};
  }
  m.LastPointerKeyTime = now;
  return key;
}

std::string PointerEvent(Program& p) {
  core::MouseState mouse = p.platform.ReadMouse();
  return PointerEvent(p, (mouse.left ? 1 : 0) | (mouse.right ? 2 : 0), mouse.x, mouse.y);
}

MenuResult MapsMenu(Program& p) {
  std::string key =
      Ask(p, "MAPS:  Config>, Features>, Lock, Mrkrs, Overlays>, Plots>, Show>, Up/Dn/Home");
  MenuResult result;
  if (key == "D" || key == "U" || key == "H") {
    int scan =
        key == "D" ? core::scan::kPgDn : (key == "U" ? core::scan::kPgUp : core::scan::kHome);
    result.code = redraw::kZoomKey;
    result.key = core::ExtendedKey(scan);
  } else if (key == "F") {
    result.code = FeaturesMenu(p);
  } else if (key == "L") {
    ToggleLock(p);
  } else if (key == "M") {
    // The marker line is not kept in the map state, so the code stays kNothing; a full redraw
    // would wipe it.
    MileMarkers(p);
  } else if (key == "O") {
    result.code = OverlaysMenu(p);
  } else if (key == "P") {
    result.code = PlotsMenu(p);
  } else if (key == "S") {
    result.code = ShowMenu(p);
  } else if (key == "C") {
    result.code = MapConfigMenu(p);
  }
  return result;
}

int FeaturesMenu(Program& p) {
  auto& m = p.maps;
  core::ShowTopLine(p, "", 0);
  std::string key = Ask(p, "FEATURES: All, Brdrs, Calls, Dim, Headings, Labels, Roads, *RR, Water");
  // A full redraw is the default because a feature turned off must be erased. Calls or headings
  // turned on need only the stations drawn again.
  int code = redraw::kChooseMap;
  if (key.empty()) return redraw::kNone;
  if (key == "D") {
    m.FeatureDim = Flip(m.FeatureDim);
  } else if (key == "W") {
    m.FeatureWater = Flip(m.FeatureWater);
  } else if (key == "R") {
    m.FeatureRoads = Flip(m.FeatureRoads);
  } else if (key == "*") {
    m.RailsGrey = Flip(m.RailsGrey);
  } else if (key == "B") {
    m.FeatureBorders = Flip(m.FeatureBorders);
  } else if (key == "C") {
    config::CallsignFormatsMenu(p);
    if (m.FeatureCalls != 0) code = redraw::kStations;
  } else if (key == "L") {
    // 0 is a valid answer that turns ordinary labels off, as PlotLabels skips that colour.
    double colour = AskNumber(p, "Enter Color (0-7)", m.LabelColour);
    // A colour the labels cannot take keeps the old one.
    if (colour >= 0 && colour <= 7) m.LabelColour = static_cast<int>(colour);
    code = redraw::kLabels;
  } else if (key == "H") {
    m.FeatureHeadings = Flip(m.FeatureHeadings);
    if (m.FeatureHeadings != 0) code = redraw::kStations;
  } else if (key == "A") {
    m.FeatureAll = Flip(m.FeatureAll);
    if (m.FeatureAll != 0) {
      m.FeatureBorders = m.FeatureCalls = m.FeatureHeadings = m.FeatureRoads = m.FeatureWater = -1;
      m.LabelColour = 1;
      m.FeatureDim = 0;
    } else {
      m.FeatureRoads = m.FeatureWater = 0;
    }
  }
  return code;
}

// Interpolates between the two known points of a record and draws the result across the map. The
// fields are route, direction, marker, coordinate, marker, coordinate, and a route named END stops
// the search.
void MileMarkers(Program& p) {
  auto& m = p.maps;
  auto& s = p.core;
  std::string answer;
  double unused = 0;
  std::string prompt = "Interstate";
  core::PromptInput(p, answer, unused, prompt);
  if (!answer.empty()) m.MileRoute = core::Trim(answer);
  double marker = 0;
  std::string marker_answer;
  prompt = "MileMarker";
  core::PromptInput(p, marker_answer, marker, prompt);

  std::vector<std::string> lines;
  if (!core::FileOk(p, p.platform.Disk().ReadLines("SYSTEM\\MILEMARK.DAT", lines),
                    "SYSTEM\\MILEMARK.DAT"))
    return;
  // Records are six fields; like the list reader they may run across lines.
  std::vector<std::string> fields;
  for (const std::string& line : lines) {
    std::string field;
    for (char ch : line) {
      if (ch == ',') {
        fields.push_back(core::Trim(field));
        field.clear();
      } else {
        field += ch;
      }
    }
    // A line end separates fields just as a comma does, so a trailing comma adds an empty field
    // and shifts the records after it.
    fields.push_back(core::Trim(field));
  }
  bool found = false;
  bool north_south = false;
  double position = 0;
  for (std::size_t i = 0; i + 6 <= fields.size(); i += 6) {
    std::string route = core::UCase(fields[i]);
    if (route == "END") break;
    if (route != core::UCase(m.MileRoute)) continue;
    double marker_a = core::Val(fields[i + 2]), coord_a = core::Val(fields[i + 3]);
    double marker_c = core::Val(fields[i + 4]), coord_c = core::Val(fields[i + 5]);
    // Equal markers would divide by zero. A match does not end the loop, so the last record that
    // starts below the marker wins, which is the enclosing one if a route's records run upwards.
    if (!(marker_a < marker) || marker_c == marker_a) continue;
    found = true;
    north_south = core::UCase(fields[i + 1]) == "NS";
    // With marker 20 at 77.0 and marker 30 at 77.2, marker 25 gives 77.2 - 5 * 0.2 / 10 = 77.1.
    // Past the end the slope is carried on, so 32 gives 77.24.
    position = coord_c - (marker_c - marker) * (coord_c - coord_a) / (marker_c - marker_a);
  }
  if (!found || !std::isfinite(position)) return;
  auto& screen = p.platform.Screen();
  if (north_south) {
    int y = ProjectY(p, position);
    screen.Line(10, y, 630, y, 15);
  } else {
    int x = ProjectX(p, position);
    screen.Line(x, 20, x, 2 * s.MapCentreY - 30, 15);
  }
}

}  // namespace maps
