#include "decode/report_rows.h"

#include "core/console.h"
#include "core/program.h"
#include "core/text.h"
#include "stations/prompts.h"

namespace decode {

void ShowListRow(Program& p, const std::string& line, const std::string& tag, int scroll_offset) {
  auto& s = p.core;
  int row = -1, colour = 0;
  if (tag == " Bcn") {
    colour = 10;
    if (s.CurPage == "LSL") row = s.CurHeard;
  } else if (tag == " Pos") {
    colour = 11;
    if (s.CurPage == "POS") row = s.CurStation;
  }
  if (s.ScreenDozing) return;
  if (row != -1) {
    int y = row - scroll_offset + 6;
    int message_rows = p.messaging.InCount + p.messaging.OutCount;
    if (y >= 1 && y <= s.ScreenRows - 2 && y < s.ScreenRows - 1 - message_rows) {
      core::Locate(p, y, 1);
      core::Colour(p, colour);
      core::Print(p, core::Left(line, core::kRecordWidth));
    }
    return;
  }
  if (s.CurPage == "VIEW") {
    ViewMarker(p, colour);
  } else {
    stations::ShowHelpLine(p, tag + ":" + core::Left(line, 74), colour);
  }
}

void ShowListRow(Program& p, const std::string& tag) {
  auto& s = p.core;
  if (tag == " Pos") {
    if (s.CurStation < 0 || s.CurStation > s.StationCount) return;
    ShowListRow(p, s.Stations[s.CurStation], tag, p.stations.StationsTop);
  } else {
    if (s.CurHeard < 0 || s.CurHeard > s.HeardCount) return;
    ShowListRow(p, s.Heard[static_cast<size_t>(s.CurHeard)], tag, p.stations.HeardTop);
  }
}

void ViewMarker(Program& p, int colour) {
  auto& s = p.core;
  if (s.CurPage != "VIEW") return;
  int height = core::CellHeight(p);
  p.platform.Screen().Box(0, (s.ScreenRows - 3) * height - 1, 639, (s.ScreenRows - 2) * height, colour);
}

}  // namespace decode
