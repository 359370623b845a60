/*
 * Carries out operator commands on one chosen station: the menus of the list pages, hooking and
 * moving on the map, the callsign search and the step through weather stations. A command first
 * settles its choice in CurStation, CurHeard or HookedStation, then calls the display, map or
 * object routines, several of which get no slot and depend on those fields. Slots shift when a
 * record is removed, so a slot number kept from before a removal must not be used afterwards. Slot
 * 0 is the own station: the searches by callsign pass over it and the delete commands leave it in
 * place.
 */
#include "stations/commands.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/position.h"
#include "display/plot.h"
#include "maps/draw.h"
#include "maps/navigation.h"
#include "objects/objects.h"
#include "stations/lists.h"
#include "stations/pages.h"

namespace stations {

using core::Left;
using core::Mid;
using core::PadTo;
using core::SetMid;
namespace rec = core::rec;

namespace {

std::string Key(Program& p, const std::string& question) {
  std::string key;
  core::AskKey(p, key, question);
  return key;
}

bool HomeKey(const std::string& key) {
  return key == "H" || key == core::ExtendedKey(core::scan::kHome);
}

// The station nearest the map cursor, -1 when none is within reach.
int NearestToCursor(Program& p) {
  auto& s = p.core;
  int winner = -1;
  double best = 360;
  for (int slot = s.StationCount; slot >= 0; --slot) {
    core::LatLon pos = core::RecordLatLon(s.Stations[static_cast<size_t>(slot)]);
    // Distance is the plain sum of the latitude and longitude differences in degrees, and a sum of
    // 360 or more is out of reach. The test below is strict and the loop runs downwards, so the
    // higher slot wins a tie.
    double distance = std::fabs(pos.lat - p.maps.CursorLat) + std::fabs(pos.lon - p.maps.CursorLon);
    if (distance < best) {
      best = distance;
      winner = slot;
    }
  }
  return winner;
}

// The list cursor on the row that shows list index `index` of a page starting at `first`.
void CursorOnIndex(Program& p, int index, int first) {
  // Lists start on screen row 6. Index 45 on a page starting at 40 gives row 11, and with rows 14
  // pixels high the cursor goes to 10 * 14 + 7 = 147, the middle of that row.
  int row = std::clamp(index - first + 6, 6, p.core.ScreenRows - 3);
  SetListCursor(p, (row - 1) * p.core.RowHeight + p.core.RowHeight / 2);
}

void CursorUpOneRow(Program& p) {
  auto& t = p.stations;
  // The middle of row 7 lies at 6.5 row heights and may move up; that of row 6, the first list
  // row, lies at 5.5 and stays.
  if (t.ListCursorY > p.core.RowHeight * 6) t.ListCursorY -= p.core.RowHeight;
  SetListCursor(p, t.ListCursorY);
}

// A map range that suits the station's kind of symbol.
void RangeForSymbol(Program& p, char code) {
  float low = 8, high = 64;
  if (code == 'd') low = 512, high = 1024;
  if (code == 'q') low = 128, high = 512;
  auto& m = p.maps;
  // The present range is kept if it lies within the limits: 300 stays for "q", becomes 512 for "d"
  // and 64 for other symbols.
  m.ViewRange = std::max(1.0f, std::clamp(m.ViewRange, low, high));
}

void RemoveHeardLine(Program& p, int line) {
  auto& s = p.core;
  if (line < 1 || line > s.HeardCount) return;
  for (int i = line; i < s.HeardCount; ++i)
    s.Heard[static_cast<size_t>(i)] = s.Heard[static_cast<size_t>(i + 1)];
  s.Heard[static_cast<size_t>(s.HeardCount)] = std::string(core::kRecordWidth, ' ');
  s.HeardCount -= 1;
  s.StatusListChanged = true;
}

}  // namespace

void HookNearest(Program& p) {
  auto& s = p.core;
  int winner = NearestToCursor(p);
  if (winner < 0) return;
  s.CurStation = winner;
  // ENTER on the station already hooked releases it, yet it stays the current station and is still
  // shown.
  s.HookedStation = winner == s.HookedStation ? -1 : winner;
  ShowStation(p, winner);
}

// Unlike HookNearest this never releases a hook, and it leaves CurStation and the display alone.
void RehookNearest(Program& p) {
  auto& s = p.core;
  int winner = NearestToCursor(p);
  if (winner >= 0) s.HookedStation = winner;
}

void ListEnter(Program& p) {
  std::string kind = Left(p.core.CurPage, 2);
  if (kind == "PO") {
    StationMenu(p);
  } else if (kind == "LS") {
    HeardMenu(p);
  } else if (maps::OnMapPage(p)) {
    HookNearest(p);
  }
}

void StationMenu(Program& p) {
  auto& s = p.core;
  if (!Left(s.CurPage, 2).starts_with("PO") || !SelectCursorRow(p)) return;
  const int slot = s.CurStation;
  if (slot < 0 || slot > s.StationCount) return;
  ShowStation(p, slot);
  const size_t at = static_cast<size_t>(slot);
  // The mark is read before the menu acts, because an edit may change that column; it is written
  // back at the end.
  std::string flag = Mid(PadTo(s.Stations[at], core::kRecordWidth), rec::kFlag, 1);
  std::string key =
      Key(p, "Alarm, Del, Edit, FOLLOW, HOME, Move, Purge, Radar, Spcl, Track, UPlink");
  bool removed = false;
  if (key == "M") {
    // The redraw comes first, as it would wipe out what ShowStation draws. The hook left here is
    // what MoveHookedToCursor later needs.
    maps::RedrawMap(p);
    s.HookedStation = slot;
    ShowStation(p, slot);
  } else if (HomeKey(key)) {
    // The range must be set before HomeOn, which redraws the map with it.
    RangeForSymbol(p, PadTo(s.Stations[at], core::kRecordWidth)[rec::kSymCode - 1]);
    HomeOn(p, slot);
  } else if (key == "P") {
    if (Key(p, "Are you Sure (Y)") == "Y") {
      // The page top returns to 0 because the list is about to get shorter. The oldest slot is
      // then removed as many times as the slot number says: choosing slot 5 makes five removals.
      p.stations.StationsTop = 0;
      for (int i = 0; i < slot; ++i) core::KillStation(p, core::kOldestSlot);
    }
    removed = true;
  } else if (key == "F") {
    objects::FollowTrack(p, slot);
  } else if (key == "E") {
    std::string position = Mid(PadTo(s.Stations[at], core::kRecordWidth), rec::kLat, 18);
    objects::EnterLatLon(p, position);
    objects::EditStationPosition(p, position);
  } else if (key == "U") {
    objects::UplinkToggle(p, slot);
  } else if (key == "A" || key == "S" || key == "T" || key == "R") {
    // One column holds the mark, so a new letter replaces the old one and the same letter again
    // clears it: "T" over "A" gives "T", "T" over "T" a blank.
    flag = flag == key ? " " : key;
  } else if (key == "D") {
    if (slot > 0) core::KillStation(p, slot);
    removed = true;
  }
  core::ShowStatusLine(p, "", 0);
  // The mark read when the menu opened (or just set) outlives an edit's "%".
  if (!removed && slot <= s.StationCount) {
    auto& record = s.Stations[at];
    record = PadTo(record, core::kRecordWidth);
    SetMid(record, rec::kFlag, flag);
  }
  // Move and HOME may have left the list for the map, which must not be replaced by a list page.
  if (Left(s.CurPage, 2) == "PO") {
    RedrawPage(p);
    if (key == "D") CursorUpOneRow(p);
  }
}

void HeardMenu(Program& p) {
  auto& s = p.core;
  if (Left(s.CurPage, 2) != "LS" || !SelectCursorRow(p)) return;
  const int line = s.CurHeard;
  if (line < 0 || line > s.HeardCount) return;
  const int slot = s.CurStation;
  // A heard line need not have a record in the station table; without one, slot is outside the
  // table and commands that need a position do nothing.
  const bool known = slot >= 0 && slot <= s.StationCount;
  if (known) ShowStation(p, slot);
  std::string key =
      Key(p, "L-LIST HOOKED COMMANDS:  All packets, Create posit, Delete, HOMEmap, Send");
  if (key == "S") {
    if (known) {
      s.HookedStation = slot;
      // The message entry is the "S" key's, with the station hooked as its addressee.
      s.QueuedKey = "S";
    }
  } else if (key == "D") {
    if (line > 0) {
      RemoveHeardLine(p, line);
      RedrawPage(p);
      CursorUpOneRow(p);
    }
  } else if (HomeKey(key)) {
    if (known) HomeOn(p, slot);
  } else if (key == "A") {
    if (known) s.HookedStation = slot;
    ShowLog(p);
  } else if (key == "C") {
    if (known) {
      HomeOn(p, slot);
    } else {
      // NewStation reports the new slot through CurStation, so it is read back at once. The new
      // station is left hooked, ready to be placed with the map cursor.
      core::NewStation(p, Left(s.Heard[static_cast<size_t>(line)], rec::kCallLen));
      int created = s.CurStation;
      maps::RedrawMap(p);
      s.HookedStation = created;
      ShowStation(p, created);
    }
  }
  core::ShowStatusLine(p, "", 0);
}

void MoveHookedToCursor(Program& p) {
  auto& s = p.core;
  if (s.HookedStation < 0 || s.HookedStation > s.StationCount) {
    core::ShowHelpLine(p, " Hook a station first (ENTER on it), then move the cursor and hit INS",
                       14);
    return;
  }
  // EditStationPosition takes no slot, so the hooked station is handed over as the current one.
  s.CurStation = s.HookedStation;
  objects::EditStationPosition(p, objects::CursorPositionText(p));
}

void HomeOn(Program& p, int slot) {
  auto& m = p.maps;
  // The first display puts the map cursor on the station, and the view centre is then copied from
  // the cursor. The redraw erases the display, hence the second call. With LastKey "E" the view
  // stays where it was.
  ShowStation(p, slot);
  if (p.stations.LastKey == "E") return;
  m.ViewLat = m.CursorLat;
  m.ViewLon = m.CursorLon;
  maps::RedrawMap(p);
  ShowStation(p, slot);
}

void FindCommand(Program& p) {
  auto& s = p.core;
  auto& t = p.stations;
  std::string answer;
  double unused = 0;
  std::string prompt = "Enter CALLSIGN or [GridSquare";
  core::PromptInput(p, answer, unused, prompt);
  // An empty answer repeats the last search.
  if (!answer.empty()) t.LastFind = core::UCase(answer);
  const std::string& wanted = t.LastFind;
  if (wanted.empty()) return;

  bool found = false;
  if (wanted[0] == '[') {
    std::string position = decode::DecodeGridSquare(p, wanted);
    if (!position.empty()) {
      // The 18 blanks put the position in the columns it has in a station record, so that the
      // record reader can be used on it.
      core::LatLon where = core::RecordLatLon(std::string(18, ' ') + position);
      auto& m = p.maps;
      m.ViewLat = static_cast<float>(where.lat);
      m.ViewLon = static_cast<float>(where.lon);
      // Ranges from 128 to 512 are kept: 8 and 100 both become 64, 300 stays, 2000 becomes 512.
      if (m.ViewRange < 128) m.ViewRange = 64;
      if (m.ViewRange > 512) m.ViewRange = 512;
      maps::RedrawMap(p);
      found = true;
    }
  } else {
    const int n = static_cast<int>(wanted.size());
    s.CurHeard = -1;
    // The typed text needs to match only the beginning of a line, and the last match in each list
    // wins. A failed search leaves -1 in both fields.
    for (int i = 1; i <= s.HeardCount; ++i)
      if (core::UCase(Left(s.Heard[static_cast<size_t>(i)], n)) == wanted) s.CurHeard = i;
    s.CurStation = -1;
    for (int i = 1; i <= s.StationCount; ++i)
      if (core::UCase(Left(s.Stations[static_cast<size_t>(i)], n)) == wanted) s.CurStation = i;
    const bool station = s.CurStation >= 0, heard = s.CurHeard >= 0;
    found = station || heard;
    const int size = std::max(1, core::PageSize(p));
    if (!maps::OnMapPage(p)) {
      // With a match in both lists, a position page stays with the positions and any other page
      // goes to the heard list.
      if (station && (Left(s.CurPage, 2) == "PO" || !heard)) {
        // Rounds down to the top of the page holding the station: with 17 lines a page, slot 45
        // gives 45 / 17 * 17 = 34.
        t.StationsTop = s.CurStation / size * size;
        if (s.CurPage == "POH") {
          ShowHeard(p);
        } else if (s.CurPage == "POD") {
          ShowDigiPaths(p, "");
        } else {
          ShowPositions(p);
        }
        CursorOnIndex(p, s.CurStation, t.StationsTop);
      } else if (heard) {
        t.HeardTop = s.CurHeard / size * size;
        ShowStatus(p);
        CursorOnIndex(p, s.CurHeard, t.HeardTop);
      }
    } else if (station) {
      // A leftover "E" in LastKey would make HomeOn return before it moves the view.
      t.LastKey = " ";
      HomeOn(p, s.CurStation);
    } else if (heard) {
      const std::string& line = s.Heard[static_cast<size_t>(s.CurHeard)];
      core::Locate(p, s.ScreenRows - 3, 1);
      core::Print(p, " CALL:  " + Left(line, rec::kCallLen) + std::string(24, ' '));
      core::Locate(p, s.ScreenRows - 2, 1);
      core::Print(p, PadTo(" " + core::RTrim(Mid(line, 11)), 79));
    }
  }
  if (found) return;
  std::string shown = "X";
  prompt = "STATION " + wanted + " NOT FOUND!\a";
  core::PromptInput(p, shown, unused, prompt);
  const int row = s.ScreenRows - 2;
  p.platform.Screen().Box(0, core::RowTop(p, row), 639, core::RowTop(p, row + 1) - 1, 12);
}

void NextWeatherStation(Program& p) {
  auto& s = p.core;
  auto& t = p.stations;
  int found = -1;
  // The search resumes after the station shown last. When none is left, WxCursor becomes -1 and
  // the top line is cleared, so the next call starts again at slot 0.
  for (int slot = std::max(0, t.WxCursor + 1); slot <= s.StationCount; ++slot) {
    std::string code = Mid(s.Stations[static_cast<size_t>(slot)], rec::kSymCode, 1);
    if (code == "_" || code == "W") {
      found = slot;
      break;
    }
  }
  t.WxCursor = found;
  if (found < 0) {
    core::ShowTopLine(p, "", 0);
    return;
  }
  s.HookedStation = -1;
  s.CurStation = found;
  // A weather station's comment is its report.
  core::ShowTopLine(p, core::RTrim(Mid(s.Stations[static_cast<size_t>(found)], rec::kComment)), 11);
  ShowStation(p, found);
}

}  // namespace stations
