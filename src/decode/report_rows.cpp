#include "decode/report_rows.h"

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "stations/pages.h"

namespace decode {

namespace {

// Where a changed line shows: a row of the open list page, the help row, the VIEW marker,
// or nowhere.
struct Place {
  enum Kind { Nowhere, ListRow, HelpRow, Marker } kind = Nowhere;
  int row = 0;
  int colour = 0;
};

Place PlaceOf(const Program& p, std::string_view tag, int scroll_offset) {
  const auto& s = p.core;
  Place place;
  int row = -1;
  if (core::Equals(tag, " Bcn")) {
    place.colour = 10;
    if (core::Equals(s.CurPage, "LSL")) row = s.CurHeard;
  } else if (core::Equals(tag, " Pos")) {
    place.colour = 11;
    if (core::Equals(s.CurPage, "POS")) row = s.CurStation;
  }
  if (s.ScreenDozing) return place;
  if (row != -1) {
    int y = row - scroll_offset + 6;
    int message_rows = p.config.InCount + p.config.OutCount;
    if (y >= 1 && y <= s.ScreenRows - 2 && y < s.ScreenRows - 1 - message_rows) {
      place.kind = Place::ListRow;
      place.row = y;
    }
    return place;
  }
  place.kind = core::Equals(s.CurPage, "VIEW") ? Place::Marker : Place::HelpRow;
  return place;
}

std::string HelpText(std::string_view tag, const std::string& line) {
  return std::string(tag) + ":" + core::Left(line, 74);
}

void PrintRow(Program& p, int row, const std::string& text, int colour) {
  core::Locate(p, row, 1);
  core::Colour(p, colour);
  core::Print(p, core::Left(text, core::kRecordWidth));
}

}  // namespace

void ShowListRow(Program& p, const std::string& line, std::string_view tag, int scroll_offset) {
  Place place = PlaceOf(p, tag, scroll_offset);
  switch (place.kind) {
    case Place::ListRow: PrintRow(p, place.row, line, place.colour); break;
    case Place::HelpRow: core::ShowHelpLine(p, HelpText(tag, line), place.colour); break;
    case Place::Marker: ViewMarker(p, place.colour); break;
    case Place::Nowhere: break;
  }
}

void ShowListRow(Program& p, std::string_view tag) {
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
  // Text rows count from 1 and pixels from 0. With 25 rows of 16 pixels the box runs from 351 to
  // 368, just outside row 23.
  int height = core::CellHeight(p);
  p.platform.Screen().Box(0, (s.ScreenRows - 3) * height - 1, 639, (s.ScreenRows - 2) * height,
                          colour);
}

void ReportListRow(Program& p, const std::string& line, std::string_view tag, int scroll_offset) {
  auto& reports = p.decode.Reports;
  Place place = PlaceOf(p, tag, scroll_offset);
  switch (place.kind) {
    case Place::ListRow:
      for (auto& row : reports.Rows)
        if (row.Row == place.row) {
          row.Text = line, row.Colour = place.colour;
          return;
        }
      reports.Rows.push_back({place.row, line, place.colour});
      break;
    case Place::HelpRow:
      reports.Help = true;
      reports.HelpText.Set(tag, ":", std::string_view(line).substr(0, 74));
      reports.HelpColour = place.colour;
      break;
    case Place::Marker: ReportViewMarker(p, place.colour); break;
    case Place::Nowhere: break;
  }
}

void ReportViewMarker(Program& p, int colour) {
  if (core::Equals(p.core.CurPage, "VIEW")) p.decode.Reports.ViewMarker = colour;
}

void ReportLivePacket(Program& p, const std::string& line) {
  auto& reports = p.decode.Reports;
  reports.Live = true;
  reports.LiveText.Set(line);
  // Showing the line clears the bottom row, the classification of the line before with it.
  reports.Trace = false;
}

void ReportTrace(Program& p) {
  auto& reports = p.decode.Reports;
  reports.Trace = true;
  reports.TraceText.Set(p.core.PacketTrace);
}

void ReportViewLine(Program& p, const std::string& text) {
  auto& reports = p.decode.Reports;
  reports.ViewLine = true;
  reports.ViewText = text;
}

void ShowPacketReports(Program& p) {
  auto& s = p.core;
  auto& reports = p.decode.Reports;
  if (reports.ViewLine) {
    core::Locate(p, s.ScreenRows - 1, 2);
    core::Print(p, core::PadTo(reports.ViewText, 79));
  }
  if (reports.Live) stations::ShowLivePacket(p, reports.LiveText.View(), 6);
  if (reports.Trace) {
    core::Locate(p, s.ScreenRows, 2);
    core::Colour(p, 14);
    core::Print(p, core::PadTo(reports.TraceText.View(), 4));
  }
  for (const auto& row : reports.Rows) PrintRow(p, row.Row, row.Text, row.Colour);
  if (reports.Help) core::ShowHelpLine(p, std::string(reports.HelpText.View()), reports.HelpColour);
  if (reports.ViewMarker >= 0) ViewMarker(p, reports.ViewMarker);
  reports.Clear();
}

}  // namespace decode
