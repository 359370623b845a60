/*
 * Shows text files a page at a time and runs the menu and the file chooser that lead to them. The
 * name travels in the shared FileName: a command stores it there and calls ShowTextFile, which
 * adds extension and folder, reads the whole file and feeds it line by line to ViewerLine. The
 * viewer clears the screen first and leaves the last text standing, so anything drawn over the
 * text has to come after it returns.
 */
#include "stations/help.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "display/plot.h"
#include "display/symbols.h"
#include "radio/scheduler.h"

namespace stations {

namespace {

constexpr double kViewerIdle_s = 80;
constexpr double kKeyPoll_s = 0.05;
constexpr int kNameColumn = 16;

std::string Ask(Program& p, const std::string& menu) {
  std::string key;
  core::AskKey(p, key, menu);
  return key;
}

// Moves the text rows above the status row up by one and blanks the last of them.
void ScrollText(Program& p) {
  // With 25 rows of 16 pixels, last is 24: pixel rows 16 to 383 move up to 0, then 368 to 383 are
  // blanked, and the status line from 384 on stays put.
  auto& screen = p.platform.Screen();
  const int cell = core::CellHeight(p);
  const int last = p.core.ScreenRows - 1;  // the bottom row is the viewer's status line
  if (last >= 2) {
    core::Image rows = screen.GetImage(0, cell, 639, last * cell - 1);
    screen.PutImage(0, 0, rows, core::PutMode::Pset);
  }
  screen.FillBox(0, (last - 1) * cell, 639, last * cell - 1, p.core.TextBackground);
}

void ViewerLine(Program& p, int& row, const std::string& text) {
  // After the bottom row is filled, row stands one past last, so the scroll waits until there is
  // another line to show.
  const int last = p.core.ScreenRows - 1;
  if (row > last) {
    ScrollText(p);
    row = last;
  }
  core::Locate(p, row, 1);
  // A long line is cut at the screen's edge so that each file line is one row.
  core::Print(p, core::PadTo(text, 80));
  row += 1;
}

}  // namespace

std::string TextFilePath(const std::string& name, int mode) {
  std::string path = name;
  if (core::InStr(core::Right(path, 5), ".") == 0) path += ".TXT";
  if (mode == kReadmeFile) path = "README\\" + path;
  if (mode == kSystemFile) path = "SYSTEM\\" + path;
  return path;
}

int TextPageHeight(const Program& p, int mode) {
  return p.core.ScreenRows - (mode == kSystemFile ? 2 : 3);
}

void ShowTextFile(Program& p, int mode) {
  auto& s = p.core;
  auto& platform = p.platform;
  const std::string path = TextFilePath(s.FileName, mode);
  // With a height of 0 a page key would print nothing, so a page has at least one line. On 25 rows
  // a README page is 22 lines while the viewer has room for 24, so two old lines stay in view.
  const int height = std::max(1, TextPageHeight(p, mode));
  core::StopDozing(p);
  core::ClearScreen(p);
  core::Print(p, "Loading " + path + "...");
  std::vector<std::string> lines;
  if (!core::FileOk(p, platform.Disk().ReadLines(path, lines), path)) return;

  core::ShowStatusLine(p, " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.",
                       11);
  int row = 1;
  double last_key = platform.Elapsed();
  int printed = 0;
  std::size_t next = 0;
  const std::string page_down = core::ExtendedKey(core::scan::kPgDn);
  const std::string down = core::ExtendedKey(core::scan::kDown);
  while (next < lines.size()) {
    while (printed < height && next < lines.size()) {
      ViewerLine(p, row, lines[next++]);
      printed += 1;
    }
    // The viewer ends as soon as the last line is out, without waiting for a key; the text stays
    // on screen.
    if (next >= lines.size()) break;
    std::string key = platform.ReadKey();
    if (key.empty()) {
      if (platform.CloseRequested() || platform.Elapsed() - last_key > kViewerIdle_s) break;
      platform.Present();
      platform.Idle(kKeyPoll_s);
      continue;
    }
    last_key = platform.Elapsed();
    key = core::UCase(key);
    if (key == page_down || key == "\r" || key == " ") {
      // printed counts the lines since the last stop: 0 lets a full page through, height - 1
      // exactly one line.
      printed = 0;
    } else if (key == down) {
      printed = height - 1;
    } else if (key == "Q") {
      break;
    }
  }
  core::ShowStatusLine(p, "", 0);
}

void ShowMainHelp(Program& p) {
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  s.CurPage = "HELP";
  s.FileName = "VORNHLP.sys";
  ShowTextFile(p, kSystemFile);
  const int h = s.RowHeight;
  // Drawn only now because ShowTextFile clears the screen first and its scrolling would carry the
  // frame away.
  screen.Box(0, 0, 639, 2 * h, 14);
  screen.Box(120, 2, 635, h - 1, 15);
  screen.Line(0, 2 * h + 2, 639, 2 * h + 2, 15);
  screen.Line(0, 2 * h + 4, 639, 2 * h + 4, 14);
  // What the fixed tables still hold: station slots and track points.
  int stations_free = std::max(0, core::kMaxStations - s.StationCount);
  int track_free = std::max(0, 160 - display::TrackPoints(p));
  core::Locate(p, 1, 52);
  core::Print(p, core::PadTo(" Memory:" + core::NumberText(stations_free) + " stn" +
                                 core::NumberText(track_free) + " trk",
                             29));
}

void ChooseTextFile(Program& p) {
  auto& s = p.core;
  core::StopDozing(p);
  core::ClearScreen(p);
  core::PrintLine(p,
                  "The following TXT files are available in the VORN\\README directory.  You may");
  core::PrintLine(p, "select any of these files to review and use the PageDOWN and the DOWN arrow");
  core::PrintLine(p, "keys to scan through the file.  Although you can scan forward at will, you");
  core::PrintLine(p, "cannot scan backward but one full page.");
  core::PrintLine(p);
  std::vector<std::string> names = p.platform.Disk().List("README\\*.*");
  const int per_row = 80 / kNameColumn;
  // Only as many names as leave room for the answer below them.
  const int rows = std::max(1, s.ScreenRows - 10);
  // On 25 rows, 15 rows of 5 names allow 75; a name cut off here can still be typed, since the
  // answer is not checked against the list.
  std::size_t shown = std::min(names.size(), static_cast<std::size_t>(rows * per_row));
  for (std::size_t i = 0; i < shown; ++i) {
    core::Print(p, core::PadTo(names[i], kNameColumn));
    if ((i + 1) % per_row == 0 || i + 1 == shown) core::PrintLine(p);
  }
  core::PrintLine(p);
  core::Print(p, "Enter filename (or END)? ");
  std::string answer = core::UCase(core::Trim(core::LineInput(p)));
  if (answer.empty() || answer == "END") return;
  s.FileName = answer;
  ShowTextFile(p, answer[0] == '\\' ? kTypedPath : kReadmeFile);
}

void HelpMenu(Program& p) {
  auto& s = p.core;
  std::string key = Ask(p, "HELPs:  Digi, Files, Help, Maps, NEW, Symbols");
  if (key == "D") {
    s.CurPage = "VIA";
    s.FileName = "UNPROTO.sys";
    ShowTextFile(p, kSystemFile);
    radio::ShowControlFlags(p);
  } else if (key == "F") {
    ChooseTextFile(p);
  } else if (key == "H") {
    ShowMainHelp(p);
  } else if (key == "M") {
    s.CurPage = "CD";
    // Only widens the view: a range of 300 becomes 512, while 900 is kept.
    p.maps.ViewRange = std::max(p.maps.ViewRange, 512.0f);
  } else if (key == "N") {
    s.FileName = "SUMMARY.sys";
    ShowTextFile(p, kSystemFile);
  } else if (key == "S") {
    display::SymbolChart(p);
  }
}

}  // namespace stations
