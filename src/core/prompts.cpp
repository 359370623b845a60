/*
 * Talks with the operator on fixed text rows and frames the list pages. The Show functions print
 * padded text, so older text is overwritten, and then draw a box around the row in pixels. AskKey
 * puts its question on the status row and leaves the waiting to WaitKey, which keeps the display
 * alive meanwhile. Rows are counted up from ScreenRows, so the layout follows the number of text
 * rows in use.
 */
#include "core/prompts.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/text.h"
#include "radio/tnc.h"

namespace core {

namespace {

constexpr double kKeyWait_s = 30;
constexpr double kKeyPoll_s = 0.05;

// Pixel rows of a text row.
int Top(const Program& p, int row) { return (row - 1) * p.core.RowHeight; }
int Bottom(const Program& p, int row) { return row * p.core.RowHeight - 1; }

void PrintAt(Program& p, int row, int col, const std::string& text) {
  core::Locate(p, row, col);
  core::Print(p, text);
}

}  // namespace

void PromptInput(Program& p, std::string& answer, double& number, std::string& prompt) {
  auto& screen = p.platform.Screen();
  const int row = p.core.ScreenRows - 2;
  PrintAt(p, row, 1, std::string(80, ' '));
  core::Locate(p, row, 1);
  core::Print(p, " " + prompt);
  // Characters are 8 pixels wide. A prompt of 10 puts the rule at x = 264, the left edge of column
  // 34; the space, prompt and "? " fill 13 columns, which leaves 20 for the answer.
  int rule_x = 8 * static_cast<int>(prompt.size()) + 184;
  screen.Line(rule_x, Top(p, row), rule_x, Bottom(p, row), 8);
  screen.Box(0, Top(p, row), 639, Bottom(p, row), 14);
  if (answer == "X") return;
  core::Print(p, "? ");
  std::string line = core::LineInput(p);
  prompt = line;
  answer.clear();
  if (!line.empty()) {
    answer = core::UCase(line);
    number = core::Val(line);
  }
  PrintAt(p, row, 1, std::string(80, ' '));
  screen.Box(0, Top(p, row), 639, Bottom(p, row), p.config.BackgroundColour);
}

// The limit is measured with Elapsed, which does not turn back at midnight as Seconds does. A
// close request also ends the wait, with an empty key, so that the caller can return and the main
// loop can act on it.
void WaitKey(Program& p, std::string& key) {
  auto& platform = p.platform;
  const double start = platform.Elapsed();
  for (;;) {
    key = platform.ReadKey();
    if (!key.empty() || platform.CloseRequested() || platform.Elapsed() - start > kKeyWait_s) break;
    // A device on the second port keeps talking; what it says while we wait is not wanted.
    if (core::SerialPort* port = radio::Port2(p)) {
      int waiting = port->BytesWaiting();
      if (waiting > 0) port->Read(waiting);
    }
    platform.Present();
    platform.Idle(kKeyPoll_s);
  }
  // Only characters are upper-cased: the scan code of an extended key must stay as it is.
  if (key.size() == 1) key = core::UCase(key);
  if (key == "\r") key.clear();
  p.stations.LastKey = key;
}

void AskKey(Program& p, std::string& key, const std::string& prompt) {
  std::string text = prompt == "H" || prompt.empty() ? "Hit any key to continue..." : prompt;
  ShowStatusLine(p, " " + text + " ? _", 14);
  WaitKey(p, key);
  p.core.MenuAnswer = key;
  ShowStatusLine(p, "", 0);
}

void ShowStatusLine(Program& p, const std::string& text, int colour) {
  const int row = p.core.ScreenRows;
  PrintAt(p, row, 1, core::PadTo(text, 80));
  p.platform.Screen().Box(0, Top(p, row), 639, Bottom(p, row), colour);
}

void ShowHelpLine(Program& p, const std::string& text, int colour) {
  if (p.core.ScreenDozing) return;
  const int row = p.core.ScreenRows - 1;
  PrintAt(p, row, 1, core::PadTo(text, 80));
  p.platform.Screen().Box(0, Top(p, row), 639, Bottom(p, row), colour);
}

void ShowTopLine(Program& p, const std::string& text, int colour) {
  if (p.core.ScreenDozing) return;
  PrintAt(p, 1, 12, core::PadTo(text, 43));
  // The text fills columns 12 to 54, pixels 88 to 431, so this frame stands just outside it.
  // Colour 0 leaves the frame as it is.
  if (colour != 0) p.platform.Screen().Box(85, 0, 434, p.core.RowHeight, colour);
}

void ShowNotice(Program& p, const std::string& text, int colour) {
  if (p.core.ScreenDozing) return;
  PrintAt(p, 1, 61, core::PadTo(text, 20));
  p.platform.Screen().Box(436, 0, 639, p.core.RowHeight, colour);
}

int PageSize(const Program& p) { return p.core.ScreenRows - 9; }

void ShowPage(Program& p, const std::string& code, int outer_colour, int inner_colour) {
  auto& screen = p.platform.Screen();
  core::ClearScreen(p);
  p.core.CurPage = code;
  int bottom = static_cast<int>(std::lround(2.3 * p.core.RowHeight));
  screen.Box(0, 0, 639, bottom, outer_colour);
  screen.Box(5, 5, 634, bottom - 5, inner_colour);
  core::Locate(p, 2, 3);
}

// Stepping past the end wraps to the first page, and stepping below 0 goes to the last. With 40
// rows and 25 text rows the page size is 16: first becomes 32, last 40, and the counter shows page
// (32 + 14) / 16 + 1 = 3 of 40 / 16 + 1 = 3.
void PageRange(Program& p, int& first, int count, int& last) {
  const int size = PageSize(p);
  if (first > count) first = 0;
  if (first < 0) first = count / size * size;
  last = std::min(first + size, count);
  if (count > size) {
    core::Locate(p, 5, 70);
    core::Print(p, "Pg" + core::PrintedNumber((first + 14) / size + 1) + "of" +
                       core::NumberText(count / size + 1));
  }
  core::Locate(p, 6, 1);
}

void ListFooter(Program& p, int colour) {
  if (colour != 0) {
    const int row = p.core.ScreenRows - 1;
    PrintAt(p, row, 1, " Move cursor down and hit ENTER for more options. ");
    p.platform.Screen().Box(0, Top(p, row), 639, Bottom(p, row), colour);
  }
  ShowStatusLine(p, kCommandLine, 12);
}

}  // namespace core
