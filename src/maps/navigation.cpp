#include "maps/navigation.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "stations/lists.h"
#include "stations/pages.h"

namespace maps {

using core::LatLon;
using core::Left;
using core::Mid;
using core::RecordLatLon;
using core::RTrim;
using core::Trim;
using core::UCase;

bool OnMapPage(const Program& p) { return Left(p.core.CurPage, 3) == " MP"; }

// The map for the view as it now stands.
void RedrawMap(Program& p) {
  p.stations.AltMapShown = false;
  ChooseMap(p);
}

void CentreOnCursor(Program& p) {
  auto& m = p.maps;
  m.ViewLat = m.CursorLat;
  m.ViewLon = m.CursorLon;
  RedrawMap(p);
}

// A zoom key (the second character of PgUp, PgDn, Home, Ctrl-PgUp, Ctrl-PgDn): a list page
// turns, the map zooms around the cursor.
void ZoomOrScroll(Program& p, char code) {
  if (ZoomKey(p, code) == Zoom::Zoomed) CentreOnCursor(p);
}

// The map cursor moves 20 pixels' worth of degrees; longitudes are west positive.
void MoveMapCursor(Program& p, double east, double north) {
  auto& m = p.maps;
  double step = 20 / (m.PixelsPerDegree > 0 ? m.PixelsPerDegree : 10000.0 / m.ViewRange);
  m.CursorLon = static_cast<float>(m.CursorLon - east * step);
  m.CursorLat = static_cast<float>(m.CursorLat + north * step);
  ShowCursor(p);
}

void ZoomView(Program& p, double factor) {
  auto& m = p.maps;
  m.ViewRange = static_cast<float>(m.ViewRange * factor);
  m.DetailRange = static_cast<float>(m.DetailRange * factor);
  if (m.ViewRange < 1) m.ViewRange = 1;
  RedrawMap(p);
}

// View 1 is the map list's home; 3, 5, 7 and 9 are kept in the configuration file.
void RecallSavedView(Program& p, int digit) {
  auto& m = p.maps;
  const auto& view = m.SavedViews[static_cast<size_t>(digit)];
  double lat = view.Lat, lon = view.Lon, range = view.Range;
  if (lat == 0) return;
  m.ViewLat = static_cast<float>(lat);
  m.ViewLon = static_cast<float>(lon);
  m.ViewRange = static_cast<float>(range < 1 ? 1 : std::min(range, 8192.0));
  m.DetailRange = m.ViewRange;
  RedrawMap(p);
}

void SaveView(Program& p) {
  auto& m = p.maps;
  std::string answer;
  double number = 0;
  std::string prompt = "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9";
  core::PromptInput(p, answer, number, prompt);
  if (answer != "3" && answer != "5" && answer != "7" && answer != "9") return;
  auto& view = m.SavedViews[static_cast<size_t>(answer[0] - '0')];
  view.Lat = m.ViewLat;
  view.Lon = m.ViewLon;
  view.Range = m.ViewRange;
}

// "M": the MAPS menu, then whatever its redraw code asks for.
void MapsKey(Program& p) {
  auto& m = p.maps;
  core::ShowNotice(p, RTrim(m.MapList[static_cast<size_t>(m.CurMapEntry)].MapName), 15);
  MenuResult result = MapsMenu(p);
  switch (result.code) {
    case redraw::kChooseMap: RedrawMap(p); break;
    case redraw::kStations: display::RedrawStations(p); break;
    case redraw::kLabels: PlotLabels(p); break;
    case redraw::kZoomKey:
      if (result.key.size() == 2) ZoomOrScroll(p, result.key[1]);
      break;
    case redraw::kBordersAndLabels: BordersAndLabels(p); break;
    case redraw::kPreviousMap: {
      // RedrawMode 99 draws the map under this one over it; the live packet row keeps quiet
      // until the next full drawing.
      bool over = m.RedrawMode == 99;
      std::swap(m.CurMapEntry, m.PrevMapEntry);
      DrawMap(p);
      p.stations.AltMapShown = over;
      break;
    }
    case redraw::kSaveView: SaveView(p); break;
    case redraw::kReloadList:
      LoadMapList(p);
      RedrawMap(p);
      break;
    default: break;
  }
}

// "G": the last station marked for tracking, else the own station, centred on the map.
void GoToTracked(Program& p) {
  auto& s = p.core;
  auto& m = p.maps;
  int slot = 0;
  for (int i = 1; i <= s.StationCount; ++i)
    if (Mid(s.Stations[static_cast<size_t>(i)], core::rec::kFlag, 1) == "T") slot = i;
  s.CurStation = slot;
  if (!OnMapPage(p) && m.ViewRange < 32) m.ViewRange = 32;
  LatLon where = RecordLatLon(s.Stations[static_cast<size_t>(slot)]);
  if (where.lat != 0 || where.lon != 0) {
    m.ViewLat = static_cast<float>(where.lat);
    m.ViewLon = static_cast<float>(where.lon);
  }
  RedrawMap(p);
  stations::ShowStation(p, slot);
}

// F1 on the "CD" page: the map-list entry of that name.
void ShowCdMap(Program& p) {
  auto& m = p.maps;
  for (int i = 1; i <= m.MapListCount; ++i) {
    if (UCase(Trim(m.MapList[static_cast<size_t>(i)].MapName)) != "CD.MAP") continue;
    m.PrevMapEntry = m.CurMapEntry;
    m.CurMapEntry = i;
    DrawMap(p);
    return;
  }
  core::ShowHelpLine(p, " CD.MAP is not in the map list.", 12);
}

// F9: the view that holds every station with a position.
void FitAllStations(Program& p) {
  auto& s = p.core;
  auto& m = p.maps;
  double top = -90, right = -180, bottom = 90, left = 180;
  for (int i = 0; i <= s.StationCount; ++i) {
    LatLon where = RecordLatLon(s.Stations[static_cast<size_t>(i)]);
    if (where.lat == 0 || where.lon == 0) continue;
    top = std::max(top, where.lat);
    bottom = std::min(bottom, where.lat);
    right = std::max(right, where.lon);
    left = std::min(left, where.lon);
  }
  if (s.StationCount >= 2 && top >= bottom && right >= left) {
    double half_lat = (top - bottom) / 2, half_lon = (right - left) / 2;
    double extent = 1.3 * half_lat < half_lon ? half_lon * 36 + 1 : half_lat * 60 + 1;
    m.ViewRange = static_cast<float>(std::pow(2.0, std::floor(std::log2(extent)) + 1));
    m.ViewLat = static_cast<float>(bottom + half_lat);
    m.ViewLon = static_cast<float>(left + half_lon);
  }
  if (!s.ScreenDozing) RedrawMap(p);
}

}  // namespace maps
