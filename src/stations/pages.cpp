#include "stations/pages.h"

#include "core/console.h"
#include "core/program.h"
#include "core/text.h"
#include "stations/prompts.h"

namespace stations {

void ShowPositions(Program& p) { ShowPage(p, "POS", 9, 1); }
void ShowStation(Program&, int) {}
void OrderLists(Program&) {}

void ShowLivePacket(Program& p, const std::string& text, int column) {
  auto& s = p.core;
  if (s.HookedStation >= 0 || s.CurPage == "VIEW" || s.ScreenDozing) return;
  int row = s.ScreenRows;
  if (column > 2) {
    int top = core::RowTop(p, row);
    p.platform.Screen().FillBox(0, top, 639, top + core::CellHeight(p) - 1, s.TextBackground);
  }
  std::string shown = text;
  if (core::IsOn(s.JunkFilter)) {
    for (unsigned char c : text)
      if (c < ' ') {
        shown = "Embedded Ctrl-Chars.  Packet not displayed";
        break;
      }
  }
  core::Locate(p, row, column);
  core::Colour(p, 7);
  core::Print(p, core::Left(shown, 80 - column));
}

}  // namespace stations
