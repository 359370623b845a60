/*
 * Carries out the operator's keys. HandleKey takes the queued key or the one just read, settles
 * what it means to a dozing screen, then passes single characters to OneCharacterKey and keys made
 * of a zero byte and a scan code to ExtendedKey; KeyHandlerTail follows. CurPage decides what keys
 * such as ENTER and the arrows do. Map commands change the view in p.maps first and then call
 * RedrawMap, which draws from that state.
 */
#include "core/keys.h"

#include <algorithm>
#include <cmath>

#include "config/config_file.h"
#include "core/console.h"
#include "core/main_loop.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "stations/just.h"
#include "stations/lists.h"
#include "stations/pages.h"
#include "stations/prompts.h"

namespace core {

namespace {

using stations::NotAvailableYet;

// Tests a prefix, so a longer page name that begins with " MP" counts as the map too. StopDozing
// sets exactly this value.
bool OnMap(const Program& p) { return Left(p.core.CurPage, 3) == " MP"; }

// The map for the view as it now stands.
void RedrawMap(Program& p) {
  p.stations.AltMapShown = false;
  maps::ChooseMap(p);
}

// The view takes the cursor's position before the redraw, so the map is drawn around the point the
// operator had chosen.
void CentreOnCursor(Program& p) {
  auto& m = p.maps;
  m.ViewLat = m.CursorLat;
  m.ViewLon = m.CursorLon;
  RedrawMap(p);
}

// A zoom key (the second character of PgUp, PgDn, Home, Ctrl-PgUp, Ctrl-PgDn): a list page
// turns, the map zooms around the cursor.
void ZoomOrScroll(Program& p, char code) {
  if (maps::ZoomKey(p, code) == maps::Zoom::Zoomed) CentreOnCursor(p);
}

// The map cursor moves 20 pixels' worth of degrees; longitudes are west positive.
void MoveMapCursor(Program& p, double east, double north) {
  auto& m = p.maps;
  // With no map scale set, 10000 / ViewRange stands in for the pixels per degree: a range of 100
  // gives 100, and a step of 20 / 100 = 0.2 degrees. Both axes use the same step.
  double step = 20 / (m.PixelsPerDegree > 0 ? m.PixelsPerDegree : 10000.0 / m.ViewRange);
  m.CursorLon = static_cast<float>(m.CursorLon - east * step);
  m.CursorLat = static_cast<float>(m.CursorLat + north * step);
  maps::ShowCursor(p);
}

void Zoom(Program& p, double factor) {
  auto& m = p.maps;
  m.ViewRange = static_cast<float>(m.ViewRange * factor);
  m.DetailRange = static_cast<float>(m.DetailRange * factor);
  // ViewRange has a floor of 1: from 1.5, "]" gives 0.75, which is raised to 1.
  if (m.ViewRange < 1) m.ViewRange = 1;
  RedrawMap(p);
}

// View 1 is the map list's home; 3, 5, 7 and 9 are kept in the configuration file.
void RecallView(Program& p, int digit) {
  auto& m = p.maps;
  const auto& view = m.SavedViews[static_cast<size_t>(digit)];
  double lat = view.Lat, lon = view.Lon, range = view.Range;
  // A latitude of exactly 0 marks an empty slot, and the present view then stays.
  if (lat == 0) return;
  m.ViewLat = static_cast<float>(lat);
  m.ViewLon = static_cast<float>(lon);
  // The range is held between 1 and 8192 whatever the slot contains: 0.5 becomes 1 and 10000
  // becomes 8192. DetailRange starts out equal to it, so a recalled view drops any earlier
  // difference between the two.
  m.ViewRange = static_cast<float>(range < 1 ? 1 : std::min(range, 8192.0));
  m.DetailRange = m.ViewRange;
  RedrawMap(p);
}

void SaveView(Program& p) {
  auto& m = p.maps;
  std::string answer;
  double number = 0;
  std::string prompt = "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9";
  stations::PromptInput(p, answer, number, prompt);
  // Any other answer, an empty one included, saves nothing. The test also keeps the index below
  // within the four slots offered: "7" gives '7' - '0' = 7.
  if (answer != "3" && answer != "5" && answer != "7" && answer != "9") return;
  auto& view = m.SavedViews[static_cast<size_t>(answer[0] - '0')];
  // Only the slot in memory changes here; nothing is written to disk at this point.
  view.Lat = m.ViewLat;
  view.Lon = m.ViewLon;
  view.Range = m.ViewRange;
}

// "M": the MAPS menu, then whatever its redraw code asks for.
void MapsKey(Program& p) {
  auto& m = p.maps;
  stations::ShowNotice(p, RTrim(m.MapList[static_cast<size_t>(m.CurMapEntry)].MapName), 15);
  maps::MenuResult result = maps::MapsMenu(p);
  switch (result.code) {
    case maps::redraw::kChooseMap: RedrawMap(p); break;
    case maps::redraw::kStations: display::RedrawStations(p); break;
    case maps::redraw::kLabels: maps::PlotLabels(p); break;
    case maps::redraw::kZoomKey:
      // The size test must come first, because the code is the second character and a shorter key
      // has none.
      if (result.key.size() == 2) ZoomOrScroll(p, result.key[1]);
      break;
    case maps::redraw::kBordersAndLabels: maps::BordersAndLabels(p); break;
    case maps::redraw::kPreviousMap: {
      // RedrawMode 99 draws the map under this one over it; the live packet row keeps quiet
      // until the next full drawing.
      bool over = m.RedrawMode == 99;
      // Swapping, not just assigning, keeps the map being left as the previous one, so the same
      // choice can lead back to it.
      std::swap(m.CurMapEntry, m.PrevMapEntry);
      maps::DrawMap(p);
      p.stations.AltMapShown = over;
      break;
    }
    case maps::redraw::kSaveView: SaveView(p); break;
    case maps::redraw::kReloadList:
      maps::LoadMapList(p);
      RedrawMap(p);
      break;
    default: break;
  }
}

// "G": the last station marked for tracking, else the own station, centred on the map.
void GoToTracked(Program& p) {
  auto& s = p.core;
  auto& m = p.maps;
  // Slot 0 is the fallback when no record carries a "T". The loop does not stop at a match, so
  // with marks in slots 3 and 8, slot 8 wins.
  int slot = 0;
  for (int i = 1; i <= s.StationCount; ++i)
    if (Mid(s.Stations[static_cast<size_t>(i)], rec::kFlag, 1) == "T") slot = i;
  s.CurStation = slot;
  // Coming from another page, a view tighter than 32 is widened to 32; on the map the operator's
  // own range is kept.
  if (!OnMap(p) && m.ViewRange < 32) m.ViewRange = 32;
  LatLon where = RecordLatLon(s.Stations[static_cast<size_t>(slot)]);
  // A position of 0, 0 counts as none: the centre stays where it was, though the map is still
  // redrawn and the station shown.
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
    // Storing the map being left lets the previous-map choice of the MAPS menu return to it.
    m.PrevMapEntry = m.CurMapEntry;
    m.CurMapEntry = i;
    maps::DrawMap(p);
    return;
  }
  stations::ShowHelpLine(p, " CD.MAP is not in the map list.", 12);
}

// F9: the view that holds every station with a position.
void FitAllStations(Program& p) {
  auto& s = p.core;
  auto& m = p.maps;
  // The limits start inside out, so the first position found replaces all four. If none is found,
  // top stays below bottom and the view is left alone. Longitudes are west positive, so "right",
  // the greatest value, is the western edge.
  double top = -90, right = -180, bottom = 90, left = 180;
  for (int i = 0; i <= s.StationCount; ++i) {
    LatLon where = RecordLatLon(s.Stations[static_cast<size_t>(i)]);
    // A zero in either coordinate leaves the station out of the fit.
    if (where.lat == 0 || where.lon == 0) continue;
    top = std::max(top, where.lat);
    bottom = std::min(bottom, where.lat);
    right = std::max(right, where.lon);
    left = std::min(left, where.lon);
  }
  if (s.StationCount >= 2 && top >= bottom && right >= left) {
    double half_lat = (top - bottom) / 2, half_lon = (right - left) / 2;
    // The axis that needs more room sets the extent. Half spans of 1 and 1 degree give 1 * 60 + 1
    // = 61 from latitude; 1 and 2 give 2 * 36 + 1 = 73 from longitude. The added 1 keeps the
    // logarithm below defined when all stations share one spot.
    double extent = 1.3 * half_lat < half_lon ? half_lon * 36 + 1 : half_lat * 60 + 1;
    // Takes the next power of two above the extent: 61 gives 64 and 73 gives 128. An exact power
    // moves up as well, so 64 gives 128.
    m.ViewRange = static_cast<float>(std::pow(2.0, std::floor(std::log2(extent)) + 1));
    m.ViewLat = static_cast<float>(bottom + half_lat);
    m.ViewLon = static_cast<float>(left + half_lon);
  }
  if (!s.ScreenDozing) RedrawMap(p);
}

// ENTER: the station commands of the row under the list cursor, or the station at the map
// cursor.
void EnterKey(Program& p) {
  auto& s = p.core;
  std::string kind = Left(s.CurPage, 2);
  // A click on a list page chose the row under the pointer.
  if (p.maps.PointerRow > 0 && !OnMap(p)) stations::SetListCursor(p, p.maps.PointerRow);
  // Cleared on the map page too, so an old click cannot move the list cursor at a later ENTER.
  p.maps.PointerRow = 0;
  if (kind == "PO") {
    if (!stations::SelectCursorRow(p)) return;
    stations::ShowStation(p, s.CurStation);
    NotAvailableYet(p, "The station commands (ENTER)");
  } else if (kind == "LS") {
    if (!stations::SelectCursorRow(p)) return;
    if (s.CurStation >= 0) stations::ShowStation(p, s.CurStation);
    NotAvailableYet(p, "The status-page station commands (ENTER)");
  } else if (OnMap(p)) {
    NotAvailableYet(p, "Hooking the station at the cursor (ENTER)");
  }
}

// "C" on a hooked station cancels its mark and lets it go.
void CancelHooked(Program& p) {
  auto& s = p.core;
  // OneCharacterKey has checked that the hook lies within the station list. The slot is copied
  // because HookedStation is reset before the station is shown.
  int slot = s.HookedStation;
  SetMid(s.Stations[static_cast<size_t>(slot)], rec::kFlag, " ");
  s.AlarmStation = -1;
  s.CurStation = slot;
  s.HookedStation = -1;
  stations::ShowStation(p, slot);
}

void KillHooked(Program& p) {
  // Relies on the same check as CancelHooked: HookedStation must name a slot in use.
  KillStation(p, p.core.HookedStation);
  RedrawMap(p);
}

void JustKey(Program& p) {
  auto& t = p.stations;
  if (stations::JustCommand(p, t.DisplayFilter)) RedrawMap(p);
}

void ClearHeardDirect(Program& p) {
  auto& s = p.core;
  // Runs from slot 0 through StationCount inclusive. Only the first column of each path is
  // blanked; the rest of the path stays.
  for (int i = 0; i <= s.StationCount; ++i) {
    auto& path = s.StationPaths[static_cast<size_t>(i)];
    SetMid(path, 1, " ");  // column 1: heard direct
  }
  stations::ShowDigiPaths(p, "");
}

// The keys that can wake a dozing screen: each restores through its own page.
bool WakesWithPage(const std::string& key) {
  return key == "L" || key == "P" || key == "H" || key == "D" || key == "R" || key == "T";
}

void OneCharacterKey(Program& p, const std::string& key) {
  auto& s = p.core;
  // A HookedStation of -1 means none. The upper bound guards the record index, and the result
  // switches "C" and "D" between acting on the hooked station and their ordinary pages.
  const bool hooked = s.HookedStation >= 0 && s.HookedStation <= s.StationCount;
  // A saved view is recalled first; the digit then goes on through the table.
  if (key[0] >= '0' && key[0] <= '9') RecallView(p, key[0] - '0');
  // Letters arrive in upper case from HandleKey, so no lower-case cases are needed. The digits 2,
  // 4, 6 and 8 move the map cursor here even after RecallView has run; SaveView fills only 3, 5, 7
  // and 9.
  switch (key[0]) {
    case '\r': EnterKey(p); break;
    case 'A': stations::ShowLog(p); break;
    case 'B': NotAvailableYet(p, "The bulletins page (B)"); break;
    case 'C':
      if (hooked) {
        CancelHooked(p);
      } else {
        NotAvailableYet(p, "The CONTROLS menu (C)");
      }
      break;
    case 'D':
      if (hooked) {
        KillHooked(p);
      } else {
        stations::ShowDigiPaths(p, "");
      }
      break;
    case 'E': NotAvailableYet(p, "Erasing an outgoing message (E)"); break;
    case 'F': FileMenu(p); break;
    case 'G': GoToTracked(p); break;
    case 'H': stations::ShowHeard(p); break;
    case '?': NotAvailableYet(p, "The HELP menu (?)"); break;
    case 'I': InputMenu(p); break;
    case 'J': JustKey(p); break;
    case 'K': NotAvailableYet(p, "Dropping a message line (K)"); break;
    case 'L': ListMenu(p); break;
    case 'M': MapsKey(p); break;
    case 'N': NotAvailableYet(p, "The next weather station (N)"); break;
    case 'O': OperationsMenu(p); break;
    case 'P': stations::ShowPositions(p); break;
    case 'Q': Quit(p); break;
    case 'T': NotAvailableYet(p, "The traffic page (T)"); break;
    case ' ': RedrawMap(p); break;
    case 'S': NotAvailableYet(p, "Sending a message (S)"); break;
    case 'R': NotAvailableYet(p, "The messages page (R)"); break;
    case 'U': NotAvailableYet(p, "The unproto path (U)"); break;
    case 'V': stations::ShowViewBuffer(p); break;
    case 'W': NotAvailableYet(p, "The WX menu (W)"); break;
    case 'X': NotAvailableYet(p, "The XMT menu (X)"); break;
    case 'Z': case '+': case '>': case '.':
      s.StationCursor = display::StepToStation(p, s.StationCursor + 1, key);
      break;
    case '-': case '<': case ',':
      s.StationCursor = display::StepToStation(p, s.StationCursor - 1, key);
      break;
    case ']': Zoom(p, 0.5); break;
    case '[': Zoom(p, 2); break;
    case '6': MoveMapCursor(p, 1, 0); break;
    case '4': MoveMapCursor(p, -1, 0); break;
    case '8': MoveMapCursor(p, 0, 1); break;
    case '2': MoveMapCursor(p, 0, -1); break;
    case '\t':
      if (!s.ScreenDozing) stations::RedrawPage(p);
      break;
    case '\x1b':
      // ESC puts the map cursor back at the centre of the view without redrawing the map.
      p.maps.CursorLat = p.maps.ViewLat;
      p.maps.CursorLon = p.maps.ViewLon;
      maps::ShowCursor(p);
      break;
    default: break;
  }
}

void ExtendedKey(Program& p, int code) {
  auto& s = p.core;
  // A reference, so it follows CurPage if a command changes the page, whereas kind and list_page
  // are fixed on entry.
  const std::string& page = s.CurPage;
  const std::string kind = Left(page, 2);
  const bool list_page = kind == "LS" || kind == "HE" || kind == "PO";
  if (code == scan::kRight || code == scan::kLeft) {
    if (list_page) {
      stations::ScrollPage(p, code == scan::kRight ? 1 : -1);
    } else {
      MoveMapCursor(p, code == scan::kRight ? 1 : -1, 0);
    }
  } else if (code == scan::kUp || code == scan::kDown) {
    if (list_page) {
      stations::ListCursorKey(p, code);
    } else {
      MoveMapCursor(p, 0, code == scan::kUp ? 1 : -1);
    }
  } else if (code == scan::kPgUp || code == scan::kPgDn || code == scan::kHome ||
             code == scan::kCtrlPgUp || code == scan::kCtrlPgDn) {
    ZoomOrScroll(p, static_cast<char>(code));
  } else if (code == scan::kIns) {
    NotAvailableYet(p, "Moving a station to the cursor (INS)");
  } else if (code == scan::kEnd) {
    RedrawMap(p);
  } else if (code == LetterScanCode('E')) {
    NotAvailableYet(p, "Erasing bulletins (Alt-E)");
  } else if (code == LetterScanCode('C')) {
    ClearHeardDirect(p);
  } else if (code == LetterScanCode('T')) {
    NotAvailableYet(p, "The telemetry page (Alt-T)");
  } else if (code == LetterScanCode('S')) {
    NotAvailableYet(p, "The SETUP menu (Alt-S)");
  } else if (code == scan::kF1) {
    if (page == "CD") {
      ShowCdMap(p);
    } else {
      NotAvailableYet(p, "HELP (F1)");
    }
  } else if (code == scan::kF2) {
    NotAvailableYet(p, "Replying to a message (F2)");
  } else if (code == scan::kF6) {
    s.QrtMode = Toggle(s.QrtMode);
    // Until the control-flags row shows it, the help row says where the switch stands.
    stations::ShowHelpLine(p, IsOn(s.QrtMode) ? " QRT is on" : " QRT is off", 14);
  } else if (code == scan::kF7) {
    ToggleTextRows(p);
  } else if (code == scan::kF8) {
    // The next HSP check finds its time long past.
    p.radio.HspSwitchTime = 0;
    p.radio.HspReturnTime = 0;
  } else if (code == scan::kF9) {
    FitAllStations(p);
  } else if (code == scan::kF10) {
    if (s.ScreenDozing) {
      StopDozing(p);
      stations::ShowStatus(p);
    } else {
      StartDozing(p);
    }
  }
}

}  // namespace

void HandleKey(Program& p) {
  auto& s = p.core;
  std::string key;
  if (!s.QueuedKey.empty()) {
    // The queued key goes first; the one just read waits its turn.
    key = s.QueuedKey;
    // When no new key was read, s.Key is empty and this empties the queue. With "A" queued and "B"
    // just read, "A" runs now and "B" is left for the next call.
    s.QueuedKey = s.Key;
  } else {
    key = s.Key;
  }
  if (key.empty()) return;
  p.platform.Random();
  // A two-character key is left alone, because its scan code may have the same value as a
  // lower-case letter and would be changed into another key.
  if (key.size() == 1) key = UCase(key);
  // From here Key and MenuAnswer belong to this key alone; ShowErrorBox prints both if the command
  // fails.
  s.Key = key;
  s.MenuAnswer.clear();
  p.stations.LastKey = key;

  // Space wakes the screen and goes on to redraw the map. F10 wakes it, shows the status and stops
  // there. The page letters wake it and go on to their own command. Any other key is swallowed and
  // the screen stays blank.
  if (s.ScreenDozing) {
    if (key == " ") {
      StopDozing(p);
    } else if (key == ExtendedKey(scan::kF10)) {
      StopDozing(p);
      stations::ShowStatus(p);
      KeyHandlerTail(p);
      return;
    } else if (WakesWithPage(key)) {
      StopDozing(p);
    } else {
      KeyHandlerTail(p);
      return;
    }
  }

  if (key.size() == 1) {
    OneCharacterKey(p, key);
  } else if (key[0] == '\0') {
    // A key that gets here has at least two characters, so key[1] exists. The cast keeps codes
    // above 127 positive where char is signed.
    ExtendedKey(p, static_cast<unsigned char>(key[1]));
  }
  // The VIEW page's data form ends with the page.
  if (s.CurPage != "VIEW") p.stations.ViewMode = kOff;
  KeyHandlerTail(p);
}

void ToggleTextRows(Program& p) {
  auto& s = p.core;
  // 43 rows of 8 pixels need the 350-line screen.
  int most = p.platform.Screen().Height() >= 350 ? s.MaxRows : 25;
  // On a lower screen most is 25, so this always gives 25 and the page is not redrawn below.
  int rows = s.ScreenRows == 25 ? most : 25;
  s.ScreenRows = rows;
  // VScale stretches the row: with a scale of 1.25, 25 rows give 14 * 1.25 = 17.5, rounded to 18,
  // and 43 rows give 10. It is set before RedrawPage so that the page is laid out with the new
  // height.
  s.RowHeight = static_cast<int>(std::lround((rows == 25 ? 14 : 8) * s.VScale));
  if (most > 25) stations::RedrawPage(p);
}

// ScreenMode is deliberately not changed: it still holds the mode that StopDozing has to bring
// back.
void StartDozing(Program& p) {
  auto& s = p.core;
  p.platform.SetMode(0);
  p.platform.Screen().Clear(0);
  s.ScreenDozing = true;
}

// Restores mode, palette and pages but draws no content; that is left to the caller. CurPage
// becomes the map whatever page was shown before, so a key that wakes the screen acts as if
// pressed on the map.
void StopDozing(Program& p) {
  auto& s = p.core;
  if (!s.ScreenDozing) return;
  s.ScreenDozing = false;
  p.platform.SetMode(s.ScreenMode);
  if (s.ScreenMode == 9) p.platform.Screen().SetPalette(6, 6);
  if (s.TwoPages == 1) {
    p.platform.Screen().SetActivePage(0);
    p.platform.Screen().SetVisualPage(0);
  }
  s.CurPage = " MP";
}

}  // namespace core
