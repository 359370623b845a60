/*
 * Lays directory names out in padded columns, five to a printed row, and stops once the rows above
 * the prompt area are used up.
 */
#include "stations/file_list.h"

#include "core/console.h"
#include "core/files.h"
#include "core/program.h"
#include "core/text.h"

namespace stations {

namespace {
constexpr int kPerRow = 5;
constexpr int kColumnWidth = 16;
}  // namespace

void ListDirectory(Program& p, const std::string& pattern) {
  std::string row;
  int in_row = 0;
  // Leave the prompt rows free at the bottom of the screen.
  int rows_left = p.core.ScreenRows - 4 - p.core.CursorRow;
  for (const auto& name : p.platform.Disk().List(pattern)) {
    if (name.empty() || name[0] == '.') continue;
    row += core::PadTo(name, kColumnWidth);
    if (++in_row == kPerRow) {
      if (rows_left-- <= 0) return;
      core::PrintLine(p, row);
      row.clear();
      in_row = 0;
    }
  }
  // Fewer than five leftover names are still waiting in row and need a line of their own.
  if (!row.empty() && rows_left > 0) core::PrintLine(p, row);
}

}  // namespace stations
