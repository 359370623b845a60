#include "core/console.h"

#include <algorithm>
#include <cstring>

#include "core/program.h"
#include "core/text.h"

namespace core {

namespace {
constexpr int kColumns = 80;
constexpr double kKeyPoll_s = 0.05;
}  // namespace

int CellHeight(const Program& p) {
  int height = p.platform.Screen().Height();
  // At 25 rows a 350-line screen is filled exactly (25 * 14 = 350); with 43 rows the cell drops to
  // 8 (43 * 8 = 344).
  return height >= 350 && p.core.ScreenRows <= 25 ? 14 : 8;
}

int RowTop(const Program& p, int row) { return (row - 1) * CellHeight(p); }

void Locate(Program& p, int row, int col) {
  p.core.CursorRow = std::clamp(row, 1, p.core.ScreenRows);
  p.core.CursorCol = std::clamp(col, 1, kColumns);
}

void Colour(Program& p, int fg, int bg) {
  p.core.TextColour = fg & 15;
  if (bg >= 0) p.core.TextBackground = bg & 15;
}

namespace {

// The usual text, a label or a field: no bell, and room for it on the row from the cursor.
// Drawn in one step; false for any other, which Print's loop takes.
[[gnu::always_inline]] inline bool PrintPlain(Program& p, std::string_view text) {
  auto& s = p.core;
  if (text.empty() || s.CursorCol > kColumns ||
      text.size() > static_cast<size_t>(kColumns - s.CursorCol + 1) ||
      std::memchr(text.data(), '\a', text.size()) != nullptr)
    return false;
  const int cell = CellHeight(p);
  p.platform.Screen().DrawText((s.CursorCol - 1) * 8, (s.CursorRow - 1) * cell, text, s.TextColour,
                               s.TextBackground, cell);
  s.CursorCol += static_cast<int>(text.size());
  return true;
}

}  // namespace

void Print(Program& p, std::string_view text) {
  if (PrintPlain(p, text)) return;
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  int cell = CellHeight(p);
  while (!text.empty()) {
    if (text.front() == '\a') {
      p.platform.Tone(800, 2);
      text.remove_prefix(1);
      continue;
    }
    if (s.CursorCol > kColumns) {
      s.CursorCol = 1;
      if (s.CursorRow < s.ScreenRows) s.CursorRow += 1;
    }
    // What fits on the row up to the next bell is drawn in one call.
    size_t run = std::min(text.find('\a'), text.size());
    run = std::min(run, static_cast<size_t>(std::max(1, kColumns - s.CursorCol + 1)));
    screen.DrawText((s.CursorCol - 1) * 8, (s.CursorRow - 1) * cell, text.substr(0, run),
                    s.TextColour, s.TextBackground, cell);
    s.CursorCol += static_cast<int>(run);
    text.remove_prefix(run);
  }
}

void PrintInColour(Program& p, int row, int col, std::string_view text, int colour) {
  const int saved = p.core.TextColour;
  Locate(p, row, col);
  Colour(p, colour);
  if (!PrintPlain(p, text)) Print(p, text);
  Colour(p, saved);
}

void PrintLine(Program& p, std::string_view text) {
  Print(p, text);
  p.core.CursorCol = 1;
  if (p.core.CursorRow < p.core.ScreenRows) p.core.CursorRow += 1;
}

void ClearScreen(Program& p) {
  p.platform.Screen().Clear(p.core.TextBackground);
  p.core.CursorRow = p.core.CursorCol = 1;
}

std::string NextKey(Program& p, double max_seconds) {
  double start = p.platform.Elapsed();
  for (;;) {
    std::string key = p.platform.ReadKey();
    if (!key.empty()) return key;
    if (p.platform.CloseRequested()) return {};
    // Tested after the key is read, so a key already waiting is returned even with a limit of 0.
    if (max_seconds >= 0 && p.platform.Elapsed() - start > max_seconds) return {};
    p.platform.Present();
    p.platform.Idle(kKeyPoll_s);
  }
}

std::string LineInput(Program& p) {
  std::string line;
  const int row = p.core.CursorRow, col = p.core.CursorCol;
  // The cursor mark needs the last cell; a longer line scrolls within the room left.
  const int room = std::max(0, kColumns - col);
  int drawn = 0;
  // Only the cells of the answer are drawn, so a frame around the row stays whole beyond it.
  auto show = [&](bool cursor) {
    std::string text = Right(line, room) + (cursor ? "_" : "");
    Locate(p, row, col);
    // Padding to the length drawn before wipes leftovers: after "AB_", a backspace draws "A_" and
    // one blank.
    Print(p, PadTo(text, std::max(drawn, static_cast<int>(text.size()))));
    drawn = static_cast<int>(text.size());
  };
  show(true);
  for (;;) {
    std::string key = NextKey(p, -1);
    if (key.empty() || key == "\r") break;  // empty: the window is closing
    if (key == "\b") {
      if (!line.empty()) line.pop_back();
    } else if (key == "\x1b") {
      line.clear();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      if (line.size() < 255) line += key;
    }
    show(true);
  }
  show(false);
  PrintLine(p);
  return line;
}

void StartDozing(Program& p) {
  auto& s = p.core;
  p.platform.SetMode(0);
  p.platform.Screen().Clear(0);
  s.ScreenDozing = true;
}

void StopDozing(Program& p) {
  auto& s = p.core;
  // Makes a call on a waking screen harmless: mode and page stay untouched.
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
