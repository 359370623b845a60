/*
 * Picks stations by symbol class, single symbol or record kind, and either hands the choice back
 * for the map or lists the matches. JustCommand turns a menu key into a short filter code such as
 * "DoW", and StationPassesFilter tests a station against it. ListJustSelected runs the station
 * table through that test a page at a time, with JustResume carrying the position between calls
 * and FileName deciding where the page is also written.
 */
#include "stations/just.h"

#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/symbols.h"
#include "stations/page_settings.h"
#include "stations/pages.h"

namespace stations {

namespace {

using core::InStr;
using core::Left;
using core::Mid;

constexpr const char* kJustMenu =
    "JUST:  All, Digis, Icons, Mobiles, NonQTH, Onesym, Print, Spcl, or WX";

bool OneOf(std::string_view set, char c) {
  return c != '\0' && set.find(c) != std::string_view::npos;
}

bool IsDigi(char table, char code) {
  // Under the '/' table these two are weather symbols; under another table '_' and 'W' count as
  // both digi and weather.
  if (table == '/' && (code == '_' || code == 'W')) return false;
  return OneOf("#&I_W", code);
}

bool IsMobile(char table, char code) {
  if (table == '/') return OneOf("'<=>0COPRSUXY[^abefgjkpsuv", code);
  return OneOf("0>AS^nsuv", code);
}

bool IsWeather(char table, char code) {
  if (table == '/') return code == '_' || code == 'W';
  return OneOf("(*:<@BDEFGHIJTW_egptw{", code);
}

std::string FilterName(const std::string& filter) {
  if (filter == "DoD") return "Digis & Gates";
  if (filter == "DoM") return "Mobiles";
  if (filter == "DoW") return "WEATHER";
  if (filter == "DoN") return "Mobiles & WX";
  if (filter == "spcl") return "SPECIAL SYMBOLS";
  if (filter == "objs") return "OBJECTS";
  // The run of leading spaces is also the mark by which ShowFilterTitle knows that a symbol may be
  // drawn in the title.
  return "    Symbols";
}

// Lines for the print target: the printer takes them one by one, a file at once.
void WriteSelection(Program& p, const std::vector<std::string>& lines) {
  const std::string& name = p.core.FileName;
  if (name == "O") return;
  if (core::UCase(name) == "LPT1") {
    for (const auto& line : lines)
      if (!p.platform.Print(line)) {
        core::ReportError(p, core::error::kDeviceFault);
        return;
      }
    return;
  }
  core::FileOk(p, p.platform.Disk().WriteLines(name, lines), name);
}

}  // namespace

bool StationPassesFilter(const Program& p, int index, std::string_view symbol2,
                         std::string_view filter) {
  const auto& s = p.core;
  if (index < 0 || index > s.StationCount) return false;
  const std::string& record = s.Stations[static_cast<size_t>(index)];
  char table = symbol2.size() > 0 ? symbol2[0] : '\0';
  char code = symbol2.size() > 1 ? symbol2[1] : '\0';
  if (filter.empty() || filter == "DoT") return true;
  if (filter == "DoD") return IsDigi(table, code);
  if (filter == "DoW") return IsWeather(table, code);
  if (filter == "DoM") return IsMobile(table, code);
  if (filter == "DoN") return IsWeather(table, code) || IsMobile(table, code);
  // The class names have three or four characters, so a two-character symbol such as "/_" cannot
  // be mistaken for one.
  if (filter == symbol2) return true;
  if (filter == "spcl") return OneOf("TASR", Mid(record, core::rec::kFlag, 1)[0]);
  if (filter == "objs") {
    std::string kind = Mid(record, core::rec::kKind, 1);
    return kind == "+" || kind == "*";
  }
  return false;
}

void ShowFilterTitle(Program& p, const std::string& filter) {
  std::string title = "Displaying ONLY " + FilterName(filter);
  core::ShowTopLine(p, title, 14);
  // One symbol: the title ends with the symbol itself.
  if (title.find("   ") != std::string::npos && filter.size() == 2 && !p.core.ScreenDozing) {
    // The single-symbol title has 27 characters, which gives (12 + 27) * 8 + 8 = 320.
    int x = (12 + static_cast<int>(title.size())) * 8 + 8;
    display::DrawSymbol(p, filter, 0, x, p.core.RowHeight / 2, 15);
  }
}

void SetDisplayFilter(Program& p, const std::string& code) {
  p.stations.DisplayFilter = code;
  // Flag and code change together here, since ShowFilterBanner reads the flag before it uses the
  // code.
  p.stations.ShowAllStations = code.empty() ? core::kOn : core::kOff;
}

void ShowFilterBanner(Program& p) {
  if (!core::IsOn(p.stations.ShowAllStations)) ShowFilterTitle(p, p.stations.DisplayFilter);
}

bool JustCommand(Program& p, std::string& filter) {
  auto& s = p.core;
  auto& st = p.stations;
  std::string answer;
  double number = 0;
  if (s.CurPage == "POD") {
    std::string prompt = "Enter Search String";
    core::PromptInput(p, answer, number, prompt);
    ShowDigiPaths(p, answer);
    return false;
  }
  s.FileName = "O";
  bool print = false;
  std::string key;
  // P only sets the target and asks again, so a class key must still follow; a second P replaces
  // the name.
  for (;;) {
    core::AskKey(p, key, kJustMenu);
    if (key != "P") break;
    std::string prompt = "Print to <filename> or [LPT1]";
    answer.clear();
    core::PromptInput(p, answer, number, prompt);
    s.FileName = answer.empty() ? "LPT1" : answer;
    print = true;
  }
  // Each return before filter is assigned leaves the caller's filter as it was.
  if (key.empty()) return false;
  std::string chosen;
  switch (key[0]) {
    case 'A': chosen = ""; break;
    case 'B': chosen = "objs"; break;
    case 'I':
      chosen = "";
      st.LastKey = "*";
      break;
    case 'S': chosen = "spcl"; break;
    case 'D': chosen = "DoD"; break;
    case 'M': chosen = "DoM"; break;
    case 'W': chosen = "DoW"; break;
    case 'N': chosen = "DoN"; break;
    case 'O':
      chosen = display::PickSymbol(p);
      if (chosen.empty()) return false;
      break;
    default: return false;
  }
  filter = chosen;
  st.ShowAllStations = key == "A" ? core::kOn : core::kOff;
  if (print || Left(s.CurPage, 3) == "POS") {
    ListJustSelected(p, filter);
    return false;
  }
  return true;
}

void ListJustSelected(Program& p, const std::string& filter) {
  auto& s = p.core;
  auto& st = p.stations;
  st.LastKey = "J";
  ShowPositionsFrame(p);
  // The name "POS-J" makes ScrollPage and PageHome come back to this listing instead of moving
  // StationsTop.
  s.CurPage = "POS-J";
  core::Locate(p, 6, 1);
  const int size = core::PageSize(p);
  // A position outside the table, as when the table has shrunk since the last page, starts again
  // at slot 0.
  int from = st.JustResume < 0 || st.JustResume > s.StationCount ? 0 : st.JustResume;
  st.JustPageStart = from;
  std::vector<std::string> lines;
  int listed = 0;
  bool stopped = false;
  for (int i = from; i <= s.StationCount; ++i) {
    const std::string& record = s.Stations[static_cast<size_t>(i)];
    std::string symbol2 =
        Mid(record, core::rec::kSymTable, 1) + Mid(record, core::rec::kSymCode, 1);
    if (!StationPassesFilter(p, i, symbol2, filter)) continue;
    PrintListRow(p, record, 15);
    lines.push_back(core::RTrim(record));
    if (++listed > size) {
      // The row that goes past size is already printed and starts the next page too: with size 15,
      // sixteen rows appear and the sixteenth is repeated.
      st.JustResume = i;
      stopped = true;
      break;
    }
  }
  // Reaching the end rewinds, so the next call begins a new round.
  if (!stopped) st.JustResume = 0;
  WriteSelection(p, lines);
  core::Locate(p, 2, 3);
  core::Print(p,
              " JUST SELECTED STATIONS through page" +
                  core::PrintedNumber(std::floor(st.JustResume / static_cast<double>(size)) + 1) +
                  ".  Hit JUST command again for more...");
}

}  // namespace stations
