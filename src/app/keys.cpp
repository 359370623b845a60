/*
 * Turns each key press into a command on the shared Program state. HandleKey takes the key from
 * the queue or from the latest read, settles what a dozing screen does with it, and passes single
 * characters to OneCharacterKey and two-byte keys with a leading zero byte to ExtendedKeyCommand.
 * Those two choose the action by key and by state: a hooked station changes C and D, and the
 * current page changes the arrows. Every key that is not empty ends in KeyHandlerTail, even one
 * that the dozing screen swallows.
 */
#include "app/keys.h"

#include <algorithm>
#include <cmath>

#include "app/main_loop.h"
#include "config/config_file.h"
#include "config/setup_menus.h"
#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/telemetry.h"
#include "devices/wx_alarms.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/navigation.h"
#include "maps/overlays.h"
#include "maps/projection.h"
#include "messaging/incoming.h"
#include "messaging/outgoing.h"
#include "objects/df.h"
#include "radio/paths.h"
#include "radio/scheduler.h"
#include "stations/bulletins.h"
#include "stations/commands.h"
#include "stations/help.h"
#include "stations/just.h"
#include "stations/lists.h"
#include "stations/pages.h"
#include "stations/traffic.h"

namespace app {

// The application stands on the kernel and reads its names unqualified.
using namespace core;

namespace {


// ENTER: the station commands of the row under the list cursor, or the station at the map
// cursor.
void EnterKey(Program& p) {
  // A click on a list page chose the row under the pointer.
  if (p.maps.PointerRow > 0 && !maps::OnMapPage(p)) stations::SetListCursor(p, p.maps.PointerRow);
  // Cleared on the map page too, so that an old click cannot choose a row at a later ENTER on a
  // list page.
  p.maps.PointerRow = 0;
  stations::ListEnter(p);
}

// "C" on a hooked station cancels its mark and lets it go.
void CancelHooked(Program& p) {
  auto& s = p.core;
  // The slot is kept in a local because HookedStation is reset before the station is shown again.
  int slot = s.HookedStation;
  SetMid(s.Stations[static_cast<size_t>(slot)], rec::kFlag, " ");
  s.AlarmStation = core::kNoSlot;
  s.CurStation = slot;
  s.HookedStation = core::kNoSlot;
  stations::ShowStation(p, slot);
}

// Needs a valid HookedStation; OneCharacterKey checks the range before calling. The map is redrawn
// after the kill so that it shows the table without the station.
void KillHooked(Program& p) {
  KillStation(p, p.core.HookedStation);
  maps::RedrawMap(p);
}

void JustKey(Program& p) {
  auto& st = p.stations;
  if (stations::JustCommand(p, st.DisplayFilter)) maps::RedrawMap(p);
}

void ClearHeardDirect(Program& p) {
  auto& s = p.core;
  // StationCount is the last slot in use, not a count, hence the <=: a value of 95 means 96
  // stations, 0 to 95.
  for (int i = 0; i <= s.StationCount; ++i) {
    auto& path = s.StationPaths[static_cast<size_t>(i)];
    SetMid(path, 1, " ");  // column 1: heard direct
  }
  stations::ShowDigiPaths(p, "");
}

// Acts only on the answers SAVE and DoPos; after any other the menu's changes are not written to
// the configuration here.
void SetupKey(Program& p) {
  std::string answer = config::SetupMenu(p);
  if (answer == "SAVE") {
    config::SaveConfig(p);
  } else if (answer == "DoPos") {
    stations::ShowPositions(p);
  }
}

void HelpKey(Program& p) {
  stations::HelpMenu(p);
  if (p.core.CurPage == "CD") maps::ShowCdMap(p);
}

// The keys that can wake a dozing screen: each restores through its own page.
bool WakesWithPage(const std::string& key) {
  // Compares capitals only, which is enough because HandleKey has already upper-cased the key.
  return key == "L" || key == "P" || key == "H" || key == "D" || key == "R" || key == "T";
}

void OneCharacterKey(Program& p, const std::string& key) {
  auto& s = p.core;
  // The range check protects the table accesses in CancelHooked and KillHooked; out of range, C
  // and D fall back to their ordinary meanings.
  const bool hooked = s.HookedStation >= 0 && s.HookedStation <= s.StationCount;
  // A saved view is recalled first; the digit then goes on through the table.
  if (key[0] >= '0' && key[0] <= '9') maps::RecallSavedView(p, key[0] - '0');
  switch (key[0]) {
    case '\r': EnterKey(p); break;
    case 'A': stations::ShowLog(p); break;
    case 'B': stations::ShowBulletins(p); break;
    case 'C':
      if (hooked) {
        CancelHooked(p);
      } else {
        config::ControlsMenu(p);
      }
      break;
    case 'D':
      if (hooked) {
        KillHooked(p);
      } else {
        stations::ShowDigiPaths(p, "");
      }
      break;
    case 'E': messaging::EraseOutgoing(p); break;
    case 'F': FileMenu(p); break;
    case 'G': maps::GoToTracked(p); break;
    case 'H': stations::ShowHeard(p); break;
    case '?': HelpKey(p); break;
    case 'I': InputMenu(p); break;
    case 'J': JustKey(p); break;
    case 'K': messaging::KillOldMessage(p); break;
    case 'L': ListMenu(p); break;
    case 'M': maps::MapsKey(p); break;
    case 'N': stations::NextWeatherStation(p); break;
    case 'O': OperationsMenu(p); break;
    case 'P': stations::ShowPositions(p); break;
    case 'Q': Quit(p); break;
    case 'T': stations::ShowTraffic(p); break;
    case ' ':
      // Space also wakes a dozing screen: HandleKey stops the dozing and lets the key come on to
      // here, so the map is redrawn.
      objects::ResetPlots(p);
      maps::BorderKey(p, ' ');  // ends the border display
      maps::RedrawMap(p);
      break;
    case 'S': messaging::EnterMessage(p); break;
    case 'R': messaging::ReadMessages(p); break;
    case 'U': radio::ShowUnprotoPath(p); break;
    case 'V': stations::ShowViewBuffer(p); break;
    case 'W': devices::WxKey(p); break;
    case 'X': radio::XmtMenu(p); break;
    case 'Z':
    case '+':
    case '>':
    // StepToStation gets the neighbouring slot as a proposal, and the slot it returns becomes the
    // cursor.
    case '.': s.StationCursor = display::StepToStation(p, s.StationCursor + 1, key); break;
    case '-':
    case '<':
    case ',': s.StationCursor = display::StepToStation(p, s.StationCursor - 1, key); break;
    case ']':
      // BorderKey has first claim on the brackets; only when it returns false does the view zoom,
      // by 0.5 here and by 2 for the other bracket.
      if (!maps::BorderKey(p, ']')) maps::ZoomView(p, 0.5);
      break;
    case '[':
      if (!maps::BorderKey(p, '[')) maps::ZoomView(p, 2);
      break;
    // 2, 4, 6 and 8 move the cursor as well as recalling a view; the other digits have no case and
    // end with the recall.
    case '6': maps::MoveMapCursor(p, 1, 0); break;
    case '4': maps::MoveMapCursor(p, -1, 0); break;
    case '8': maps::MoveMapCursor(p, 0, 1); break;
    case '2': maps::MoveMapCursor(p, 0, -1); break;
    case '\t':
      if (!s.ScreenDozing) stations::RedrawPage(p);
      break;
    case '\x1b':
      // Puts the map cursor back on the view's own position.
      p.maps.CursorLat = p.maps.ViewLat;
      p.maps.CursorLon = p.maps.ViewLon;
      maps::ShowCursor(p);
      break;
    default: break;
  }
}

void ExtendedKeyCommand(Program& p, int code) {
  auto& s = p.core;
  const std::string& page = s.CurPage;
  const std::string kind = Left(page, 2);
  // Only the first two characters count, so longer page names with these beginnings scroll as
  // lists too.
  const bool list_page = kind == "LS" || kind == "HE" || kind == "PO";
  if (code == scan::kRight || code == scan::kLeft) {
    if (list_page) {
      stations::ScrollPage(p, code == scan::kRight ? 1 : -1);
    } else {
      maps::MoveMapCursor(p, code == scan::kRight ? 1 : -1, 0);
    }
  } else if (code == scan::kUp || code == scan::kDown) {
    if (list_page) {
      stations::ListCursorKey(p, code);
    } else {
      maps::MoveMapCursor(p, 0, code == scan::kUp ? 1 : -1);
    }
  } else if (code == scan::kPgUp || code == scan::kPgDn || code == scan::kHome ||
             code == scan::kCtrlPgUp || code == scan::kCtrlPgDn) {
    maps::ZoomOrScroll(p, static_cast<char>(code));
  } else if (code == scan::kIns) {
    stations::MoveHookedToCursor(p);
  } else if (code == scan::kEnd) {
    maps::RedrawMap(p);
  } else if (code == LetterScanCode('E')) {
    // Letters arriving as scan codes are separate commands: this E erases bulletins, while the
    // plain E erases outgoing messages.
    stations::EraseBulletins(p);
  } else if (code == LetterScanCode('C')) {
    ClearHeardDirect(p);
  } else if (code == LetterScanCode('T')) {
    decode::TelemetryPage(p, 1);
  } else if (code == LetterScanCode('S')) {
    SetupKey(p);
  } else if (code == scan::kF1) {
    if (page == "CD") {
      maps::ShowCdMap(p);
    } else {
      HelpKey(p);
    }
  } else if (code == scan::kF2) {
    messaging::EnterMessage(p);
  } else if (code == scan::kF6) {
    s.QrtMode = Toggle(s.QrtMode);
    radio::ShowControlFlags(p);
  } else if (code == scan::kF7) {
    ToggleTextRows(p);
  } else if (code == scan::kF8) {
    // The next HSP check finds its time long past.
    p.radio.HspSwitchTime = 0;
    p.radio.HspReturnTime = 0;
  } else if (code == scan::kF9) {
    maps::FitAllStations(p);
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

// Expects the key just read in s.Key, empty if there was none. With A queued and B just read, A is
// handled now and B at the next call; with nothing read, the queue empties.
void HandleKey(Program& p) {
  auto& s = p.core;
  std::string key;
  if (!s.QueuedKey.empty()) {
    // The queued key goes first; the one just read waits its turn.
    key = s.QueuedKey;
    s.QueuedKey = s.Key;
  } else {
    key = s.Key;
  }
  if (key.empty()) return;
  p.platform.Random();
  // Two-byte keys are left alone, since upper-casing could turn scan code 97 into 65, a different
  // key.
  if (key.size() == 1) key = UCase(key);
  // Stored back so that later code sees the key being handled, not the one that has just moved
  // into the queue.
  s.Key = key;
  s.MenuAnswer.clear();
  p.stations.LastKey = key;

  if (s.ScreenDozing) {
    if (key == " ") {
      StopDozing(p);
    } else if (key == ExtendedKey(scan::kF10)) {
      // F10 is used up here. Passed on, it would reach the F10 branch with dozing ended and start
      // it again.
      StopDozing(p);
      stations::ShowStatus(p);
      KeyHandlerTail(p);
      return;
    } else if (WakesWithPage(key)) {
      StopDozing(p);
    } else {
      // Any other key is dropped without waking the screen.
      KeyHandlerTail(p);
      return;
    }
  }

  if (key.size() == 1) {
    OneCharacterKey(p, key);
  } else if (key[0] == '\0') {
    // The cast keeps codes above 127 positive: 132 would otherwise become -124 where char is
    // signed, and match nothing.
    ExtendedKeyCommand(p, static_cast<unsigned char>(key[1]));
  }
  // The VIEW page's data form ends with the page.
  if (s.CurPage != "VIEW") p.stations.ViewMode = kOff;
  KeyHandlerTail(p);
}

void ToggleTextRows(Program& p) {
  auto& s = p.core;
  // 43 rows of 8 pixels need the 350-line screen.
  int most = p.platform.Screen().Height() >= 350 ? s.MaxRows : 25;
  // Any row count other than 25 goes back to 25. Where the screen allows no more, both choices are
  // 25 and the page is not redrawn.
  int rows = s.ScreenRows == 25 ? most : 25;
  s.ScreenRows = rows;
  // The row height follows the vertical scale, rounded to whole pixels: at a scale of 2, 25 rows
  // are 28 pixels high and the denser rows 16.
  s.RowHeight = static_cast<int>(std::lround((rows == 25 ? 14 : 8) * s.VScale));
  if (most > 25) stations::RedrawPage(p);
}

}  // namespace app
