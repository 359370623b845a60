/*
 * Draws the text list pages and redraws whichever page CurPage names. A list page starts with
 * BeginPage for the frame; core::PageRange then gives the last index to show for the page's stored
 * top index, and rows are printed until that index or the last list row is passed. The shared
 * cursor row is what stops a list, so the order of headers, list and footer matters.
 * RefreshListRow and ShowLivePacket change single rows of a page already on screen, and
 * ShowStation shows one slot as text and, on a map page, as a circle.
 */
#include "stations/pages.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/telemetry.h"
#include "display/plot.h"
#include "maps/draw.h"
#include "maps/navigation.h"
#include "maps/projection.h"
#include "messaging/incoming.h"
#include "stations/bulletins.h"
#include "stations/just.h"
#include "stations/page_settings.h"
#include "stations/traffic.h"

namespace stations {

namespace {

using core::Left;
using core::Mid;
using core::PadTo;

constexpr const char* kPositionsHeader = "CALL/NAME @";
constexpr const char* kPositionsRuler =
    "--------- -------z--------T---------$--- --- -----------------------------------";
constexpr const char* kStatusRuler =
    "--------- ------ ---------------------------------------------------------------";
constexpr const char* kLegend =
    " =@ VORN,  /! TNC's,  *+ OBJ's,  -_ Killd,  R Radar, S Spcl, A Alarm,  T Track ";

// Text rows count from 1 and pixel rows from 0: with a RowHeight of 14, row 2 covers pixels 14 to
// 27.
int Top(const Program& p, int row) { return (row - 1) * p.core.RowHeight; }
int Bottom(const Program& p, int row) { return row * p.core.RowHeight - 1; }

void PrintAt(Program& p, int row, int col, std::string_view text) {
  core::Locate(p, row, col);
  core::Print(p, text);
}

void FrameRow(Program& p, int row, int x0, int x1, int colour) {
  p.platform.Screen().Box(x0, Top(p, row), x1, Bottom(p, row), colour);
}

// The last row a list may use: the prompt, help and status rows stay free.
int LastListRow(const Program& p) { return p.core.ScreenRows - 3; }

// Tests the cursor instead of counting rows, so it works wherever a list starts. With 25 screen
// rows the last list row is 22, and a list from row 6 gets 17 rows.
bool RoomForRow(const Program& p) { return p.core.CursorRow <= LastListRow(p); }

std::string Blanks() { return std::string(core::kRecordWidth, ' '); }

// Every page of this file starts here: a new page holds no list cursor marker.
void BeginPage(Program& p, const std::string& code, int outer, int inner) {
  core::ShowPage(p, code, outer, inner);
  p.stations.ListMarkY = -1;
}

}  // namespace

// The "J" key is tested last, so its colour wins over the filter's; the footer gets the same inner
// colour as the frame.
void ShowPositionsFrame(Program& p) {
  const auto& s = p.core;
  int inner = FinePosFilterOn(p) ? 1 : 3;
  if (p.stations.LastKey == "J") inner = 14;
  BeginPage(p, "POS", 3, inner);
  core::Colour(p, DefaultTextColour(p));
  core::Print(p, FinePosFilterOn(p) ? " PFilter=30 ft and all WX/DF data will be saved. "
                                    : " POSITIONS  (80 yard Pos filter is on)  ");
  PrintAt(p, 4, 1,
          std::string(kPositionsHeader) + s.ZuluStamp + "  LAT      LONG    CSE SPD Comments ");
  PrintAt(p, 5, 1, kPositionsRuler);
  PrintAt(p, 2, 52, "Use J cmd for symbol groups");
  core::ListFooter(p, inner);
}

namespace {

void StatusHeaders(Program& p) {
  PrintAt(p, 4, 1, "CALL/NAME RECVED @" + p.core.ZuluStamp + "STATUS TEXT ");
  PrintAt(p, 5, 1, kStatusRuler);
}

// Sets the page name, clears the screen and drops the list marker itself, as this page has no
// frame from BeginPage. The title goes near the bottom, so the cursor must return to row 1 before
// the lines are printed.
void DrawViewLines(Program& p) {
  auto& s = p.core;
  s.CurPage = "VIEW";
  core::ClearScreen(p);
  p.stations.ListMarkY = -1;
  core::Colour(p, DefaultTextColour(p));
  PrintAt(p, s.ScreenRows - 1, 1, " *** LAST 12 packets in VIEW BUFFER:");
  core::Locate(p, 1, 1);
  // Oldest first: the ring's write index is the slot written longest ago.
  int slot = std::clamp(s.RawLineIndex, 0, core::kRawLines - 1);
  // One full turn of the ring: from index 5 it runs to the last slot and then through 0 to 4. The
  // clamp above keeps a stray index inside the array.
  for (int i = 0; i < core::kRawLines; ++i) {
    core::PrintLine(p, " " + Left(s.RawLines[slot], 79));
    slot = slot == core::kRawLines - 1 ? 0 : slot + 1;
  }
}

}  // namespace

// The rows show the colours the stations have on the map.
int RowColour(std::string_view line) { return display::StationColour(line); }

void PrintListRow(Program& p, std::string_view line, int colour) {
  std::string flag = Mid(line, core::rec::kFlag, 1);
  // An empty or blank flag is no mark; otherwise the mark's number is its position in "TASR".
  int mark = flag == " " || flag.empty() ? 0 : core::InStr("TASR", flag);
  // T gives colour 11, A 12, S 13 and R 14. A line of 36 characters or fewer keeps the caller's
  // colour, whatever its flag column holds.
  if (mark > 0 && line.size() > 36) colour = 10 + mark;
  if (p.core.ScreenMode >= 8) {
    core::Colour(p, colour);
    core::PrintLine(p, line);
    core::Colour(p, DefaultTextColour(p));
  } else {
    core::PrintLine(p, line);
  }
}

void ShowPositions(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  ShowPositionsFrame(p);
  int last = 0;
  // PageRange fills in last, which is inclusive; the room test can still end the loop before it.
  core::PageRange(p, st.StationsTop, s.StationCount, last);
  for (int i = st.StationsTop; i <= last && RoomForRow(p); ++i)
    PrintListRow(p, s.Stations[i], RowColour(s.Stations[i]));
  // Only the page that reaches the end of the table gets a blank row after its last record.
  if (last == s.StationCount && RoomForRow(p)) core::PrintLine(p, Blanks());

  const int help_row = s.ScreenRows - 1;
  // 160 points are a full memory, so dividing by 1.6 gives percent: 80 points show 50, and 159
  // show 99, since the floor keeps 100 for a full memory.
  int percent = static_cast<int>(std::floor(TrackPointsHeld(p) / 1.6));
  PrintAt(p, help_row, 65, " Track Mem" + core::NumberText(percent) + "% ");
  FrameRow(p, help_row, 516, 639, 11);
  PrintAt(p, s.ScreenRows - 2, 1, kLegend);
  FrameRow(p, s.ScreenRows - 2, 0, 639, 11);
}

// Each count is one character, stored as its code minus 32: a blank is 0 and "*" (42) is 10. A
// zero or a missing character prints as a dot, so a short line still yields kHourlyWidth cells.
std::string HourlyCells(std::string_view hourly) {
  std::string cells;
  for (int i = 1; i <= core::kHourlyWidth; ++i) {
    std::string cell = Mid(hourly, i, 1);
    int n = cell.empty() ? 0 : static_cast<unsigned char>(cell[0]) - 32;
    // Control characters would give negative counts and codes above 127 too large ones; the clamp
    // keeps both in 0 to 95.
    n = std::clamp(n, 0, 95);
    cells += n == 0 ? " . " : core::Right(core::NumberText(n), 2) + " ";
  }
  return cells;
}

void ShowHeard(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  BeginPage(p, "POH", 4, 4);
  core::Colour(p, DefaultTextColour(p));
  core::Print(p, " HEARD @" + s.ZuluStamp + " (per hr for last 23 hrs) ");
  PrintAt(p, 2, 60, " Use F1 for HELP ");
  PrintAt(p, 5, 1,
          "--------- ----------------------------------------------------------------------");
  int last = 0;
  core::PageRange(p, st.StationsTop, s.StationCount, last);
  // Slot 0 of StationHourly supplies the hour headings, not a station's counts.
  PrintAt(p, 4, 1, "Time(Hrs) " + HourlyCells(s.StationHourly[0]));
  // The headings were printed on row 4, after the ruler on row 5, so the cursor has to be set to
  // the first list row again.
  core::Locate(p, 6, 1);
  int first = st.StationsTop;
  // A page that starts at slot 0 shows the query counts in that row, and the stations follow from
  // slot 1. Pages further down have no query row.
  if (first == 0) {
    core::PrintLine(p, "QUERIES   " + HourlyCells(s.StationHourly[core::kQuerySlot]));
    first = 1;
  }
  for (int i = first; i <= last && RoomForRow(p); ++i)
    core::PrintLine(p, PadTo(Left(s.Stations[i], 10), 10) + HourlyCells(s.StationHourly[i]));
  core::ListFooter(p, 4);
  // Printed after the footer, so that the footer cannot overwrite it.
  PrintAt(p, s.ScreenRows - 2, 61, "ID's this Hour:" + core::PrintedNumber(s.IdsThisHour));
}

void ShowStatus(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  BeginPage(p, "LSL", 2, 2);
  core::Colour(p, DefaultTextColour(p));
  core::Print(p, " STATUS PACKETS from each station ");
  StatusHeaders(p);
  int last = 0;
  // This page scrolls by HeardTop, apart from StationsTop, so paging here does not move the
  // station pages.
  core::PageRange(p, st.HeardTop, s.HeardCount, last);
  for (int i = st.HeardTop; i <= last && RoomForRow(p); ++i)
    core::PrintLine(p, PadTo(s.Heard[i], core::kRecordWidth));
  if (last == s.HeardCount && RoomForRow(p)) core::PrintLine(p, Blanks());
  core::ListFooter(p, 2);
}

void ShowLog(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  BeginPage(p, "ALL", 2, 4);
  core::Colour(p, DefaultTextColour(p));
  core::Print(p, " LOG OF NEW STATUS, MSGS and BLTNS Chronologically");
  StatusHeaders(p);
  if (!LogToDiskOn(p)) PrintAt(p, 4, 33, "[ LOG is off.  This will NOT be saved to disk ]");
  // The footer comes before the list here because the branch for a hooked station returns early
  // and would otherwise leave the page without one.
  core::ListFooter(p, 12);
  int last = 0;
  core::PageRange(p, st.StatusTop, s.StatusCount, last);
  int hooked = s.HookedStation;
  // A negative slot means that no station is hooked; the upper bound keeps an outdated slot number
  // from reading past the table.
  if (hooked >= 0 && hooked <= s.StationCount) {
    std::string call = Left(s.Stations[hooked], core::rec::kCallLen);
    p.platform.Screen().Box(0, 0, 639, static_cast<int>(2.3 * s.RowHeight), 10);
    PrintAt(p, 2, 21, "ONLY FROM THE STATION " + call);
    // The newest lines that fit between the headers and the prompt rows.
    std::vector<int> lines;
    // Searches the whole log from slot 1, not just the page at StatusTop, and compares the call
    // field at its full width, blanks included.
    for (int i = 1; i <= s.StatusCount; ++i)
      if (Left(s.StatusLines[i], core::rec::kCallLen) == call) lines.push_back(i);
    // With 25 screen rows this is 22 - 6 = 16 lines, on rows 6 to 21. If 20 lines match, from is 4
    // and the four oldest are left out.
    int room = LastListRow(p) - 6;  // one row stays for the closing empty line
    size_t from = lines.size() > static_cast<size_t>(room) ? lines.size() - room : 0;
    core::Locate(p, 6, 1);
    for (size_t k = from; k < lines.size(); ++k)
      core::PrintLine(p, core::RTrim(s.StatusLines[lines[k]]));
    core::PrintLine(p);
    return;
  }
  for (int i = st.StatusTop; i <= last && RoomForRow(p); ++i)
    core::PrintLine(p, PadTo(s.StatusLines[i], core::kRecordWidth));
  if (last == s.StatusCount && RoomForRow(p)) core::PrintLine(p, Blanks());
}

void ShowDigiPaths(Program& p, const std::string& search) {
  auto& s = p.core;
  auto& st = p.stations;
  BeginPage(p, "POD", 6, 6);
  core::Colour(p, DefaultTextColour(p));
  core::Print(p, " DIGI-PATH/Headers.  Use JUST command to search.  alt-C Clears *'s");
  PrintAt(p, 4, 1,
          "*FROM     >TO..,DIGI-1,DIGI-2,DIGI-3*....:            |<= Memory truncated here");
  PrintAt(p, 5, 1,
          "------------------------------------------------------|------------------------");
  int last = 0;
  core::PageRange(p, st.StationsTop, s.StationCount, last);
  int first = st.StationsTop;
  std::string find = search;
  if (!find.empty()) {
    // A search goes through the whole table; only the matches are listed, so that they
    // all fit on the page.
    first = 1;
    last = s.StationCount;
  } else {
    // Every path that gets as far as the search test holds ">", so this default lets all of them
    // through.
    find = ">";
  }
  for (int i = first; i <= last && RoomForRow(p); ++i) {
    const std::string& path = s.StationPaths[i];
    int gt = core::InStr(path, ">");
    if (gt == 0) {
      // A station without a path keeps an empty row on the plain page, so the rows stay in step
      // with the slots; a search leaves it out.
      if (search.empty()) core::PrintLine(p);
      continue;
    }
    // The text may match anywhere in the path, so the sending call before ">" is searched as well
    // as the digipeaters.
    if (core::InStr(path, find) == 0) continue;
    // The sender fills columns 1 to 10, which puts ">" in column 11 under the header's; up to 70
    // characters from there complete the 80 columns.
    core::PrintLine(p, PadTo(Left(path, gt - 1), 10) + core::RTrim(Mid(path, gt, 70)));
  }

  const int limit = s.DigiLimit;
  if (s.ScreenMode > 2) core::Colour(p, 10);
  // The marker is drawn only while its column is on the screen, so for limits up to 62. Its
  // wording gets shorter as the limit moves it to the right.
  if (18 + limit < 81) {
    core::Locate(p, 6, 18 + limit);
    std::string text;
    if (limit < 40) {
      text = " <= CNTRL-FLTR-LMIT";
    } else if (limit < 55) {
      text = " <CFL";
    }
    core::Print(p, text + core::NumberText(limit));
    // Columns are 8 pixels wide and count from 1: a limit of 40 puts the marker in column 58 and
    // the line at pixel 456.
    int x = (18 + limit - 1) * 8;
    // The line runs down the list under the marker text.
    p.platform.Screen().Line(x, Top(p, 7), x, Bottom(p, LastListRow(p)), 10);
  }
  core::Colour(p, DefaultTextColour(p));
  core::ListFooter(p, 6);
}

// "D" turns ViewMode on and any other answer turns it off. RedrawPage calls DrawViewLines
// directly, so a redraw does not ask again.
void ShowViewBuffer(Program& p) {
  std::string key;
  core::AskKey(p, key, "View PATHS or DATA");
  p.stations.ViewMode = key == "D" ? core::kOn : core::kOff;
  DrawViewLines(p);
}

void ShowDxSpots(Program& p) {
  BeginPage(p, "DXlst", 10, 9);
  core::Colour(p, DefaultTextColour(p));
  core::PrintLine(p, " VORN Resources  or  DX spots");
  core::PrintLine(p);
  // The row is read after the title and the empty line, so spot i lands i rows below them; empty
  // slots keep their row.
  int row = p.core.CursorRow;
  for (int i = 0; i < core::kDxSpots; ++i) PrintAt(p, row + i, 3, DxSpot(p, i));
}

void ShowLivePacket(Program& p, std::string_view text, int column) {
  auto& s = p.core;
  // The bottom row is left alone while a station is hooked, the VIEW page or the alternate map is
  // up, or the screen is dozing.
  if (s.HookedStation != core::kNoSlot || s.CurPage == "VIEW" || p.stations.AltMapShown ||
      s.ScreenDozing)
    return;
  column = std::clamp(column, 1, 79);
  // Text that starts further right would leave old characters on its left, so the row is blanked
  // first.
  if (column > 2) PrintAt(p, s.ScreenRows, 1, std::string(80, ' '));
  std::string shown(text);
  if (core::IsOn(s.JunkFilter) && std::any_of(shown.begin(), shown.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32;
      }))
    shown = "Embedded Ctrl-Chars.  Packet not displayed";
  // From column c at most 80 - c characters are printed, so the text ends by column 79. The clamp
  // to 79 leaves room for at least one.
  PrintAt(p, s.ScreenRows, column, Left(shown, 80 - column));
}

void RefreshListRow(Program& p, std::string_view text, const std::string& tag, int first_row) {
  auto& s = p.core;
  if (s.ScreenDozing) return;
  int colour = tag == " Bcn" ? 10 : 11;
  int row = -1;
  if (tag == " Bcn" && s.CurPage == "LSL") row = s.CurHeard;
  if (tag == " Pos" && s.CurPage == "POS") row = s.CurStation;
  if (row >= 0) {
    // first_row is the list index shown on row 6: index 12 on a page that starts at 10 gives row
    // 8.
    int y = row - first_row + 6;
    if (y >= 1 && y <= s.ScreenRows - 3) {
      core::Locate(p, y, 1);
      // Message lines may cover the foot of the list. With 25 rows and 3 message rows only rows up
      // to 20 are reprinted.
      if (y < s.ScreenRows - 1 - MessageRows(p)) {
        core::Colour(p, colour);
        core::Print(p, PadTo(Left(text, 80), 80));
        core::Colour(p, DefaultTextColour(p));
      }
    }
    // A record scrolled out of view also ends here: its page is on screen, so it is not repeated
    // on the help row.
    return;
  }
  if (s.CurPage != "VIEW") {
    core::ShowHelpLine(p, tag + ":" + Left(text, 74), colour);
  } else {
    // The VIEW page has its title on this row, so a change is shown by a coloured frame instead of
    // text.
    FrameRow(p, s.ScreenRows - 1, 0, 639, colour);
  }
}

namespace {

// The map cursor goes to the station (to the view centre when it has no position), and a
// circle marks it, taken away from where it marked the last one.
void MarkOnMap(Program& p, int slot, int colour) {
  auto& m = p.maps;
  auto& t = p.stations;
  core::LatLon pos = core::RecordLatLon(p.core.Stations[static_cast<size_t>(slot)]);
  // Latitude and longitude both 0 count as no position.
  bool placed = pos.lat != 0 || pos.lon != 0;
  m.CursorLat = static_cast<float>(placed ? pos.lat : m.ViewLat);
  m.CursorLon = static_cast<float>(placed ? pos.lon : m.ViewLon);
  // The cursor has moved even when another page is up; only the drawing needs the map.
  if (!maps::OnMapPage(p)) return;
  maps::ShowCursor(p);
  auto& screen = p.platform.Screen();
  if (t.StationCircleX >= 0) screen.Circle(t.StationCircleX, t.StationCircleY, 20, 0);
  // Cleared before the early returns, so the next call does not erase a circle that is no longer
  // there.
  t.StationCircleX = -1;
  if (!placed) return;
  int x = maps::ProjectX(p, pos.lon), y = maps::ProjectY(p, pos.lat);
  if (x < 0 || x >= screen.Width() || y < 0 || y >= screen.Height()) return;
  screen.Circle(x, y, 20, colour);
  t.StationCircleX = x;
  t.StationCircleY = y;
}

}  // namespace

void ShowStation(Program& p, int slot) {
  auto& s = p.core;
  if (slot < 0 || slot > s.StationCount) return;
  const std::string& record = s.Stations[slot];
  bool hooked = slot == s.HookedStation;
  int colour = hooked ? 14 : 10;
  std::string code = Mid(record, core::rec::kSymCode, 1);
  // These two symbol codes take colour 9 even when the station is hooked.
  if (code == "_" || code == "W") colour = 9;
  MarkOnMap(p, slot, colour);
  const int row = s.ScreenRows - 3;
  core::Colour(p, colour);
  PrintAt(p, row, 1, hooked ? " Hooked " : " Cursr@ ");
  core::Colour(p, DefaultTextColour(p));
  // The trailing blanks wipe what a longer text left on this row.
  core::Print(p, Left(record, core::rec::kCallLen) + std::string(36, ' '));
  PrintAt(p, s.ScreenRows - 2, 1, PadTo(" Pos:" + Mid(record, core::rec::kFlag), 74));
  core::FindHeard(p, Left(record, core::rec::kCallLen));
  if (hooked) {
    core::ShowStatusLine(
        p,
        " HOOKED:  All-bcns, Cancel, Del, Move (Move cursr, hit INS), ENTER/unhook, "
        "Send ",
        14);
  } else {
    core::ShowStatusLine(p, "", 0);
  }
  if (hooked && maps::OnMapPage(p)) display::DrawStation(p, slot, display::kNormalColour);
}

void RedrawPage(Program& p) {
  auto& s = p.core;
  // A copy is needed, since CurPage is changed below while the name is still being compared.
  const std::string page = s.CurPage;
  if (page.ends_with("READ")) {
    // The message lines lie over the page they were shown on.
    s.CurPage = page.substr(0, page.size() - 4);
    if (s.CurPage.empty()) {
      messaging::ReadMessages(p);
      return;
    }
    // With the suffix cut off, "LSLREAD" redraws as "LSL", and the messages are then laid over it.
    // A bare "READ" has no page beneath and was handled above.
    RedrawPage(p);
    messaging::ShowMessages(p);
  } else if (page == "BLTN") {
    ShowBulletins(p);
  } else if (page == "TRAF") {
    ShowTraffic(p);
  } else if (page == "TLM") {
    decode::TelemetryPage(p, 1);
  } else if (page == "POS") {
    ShowPositions(p);
  } else if (page == "POS-J") {
    // A JUST listing goes on from JustResume, so it is set back to the start of the page on
    // screen; otherwise the redraw would show the next page.
    p.stations.JustResume = p.stations.JustPageStart;
    ListJustSelected(p, p.stations.DisplayFilter);
  } else if (page == "POH") {
    ShowHeard(p);
  } else if (page == "POD") {
    // The search text is not kept, so a page of search results comes back as the plain list.
    ShowDigiPaths(p, "");
  } else if (page == "LSL") {
    ShowStatus(p);
  } else if (page == "ALL") {
    ShowLog(p);
  } else if (page == "VIEW") {
    DrawViewLines(p);
  } else if (page == "DXlst") {
    ShowDxSpots(p);
  } else {
    maps::DrawMap(p);
  }
}

}  // namespace stations
