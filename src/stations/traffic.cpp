/*
 * Shows the ring log of overheard messages in three ways: as a text page, as map lines from sender
 * to addressee, and as coloured discs over areas named in warnings that have not ended. Entries
 * sit in slots 1 to kTrafficCapacity with TrafficIndex at the newest; the page and the warnings
 * walk them oldest first, while the line plot takes them in slot order. PlotWarnings splits an
 * entry into fields and hands each area to PlotAreaLabels, which looks it up among the labels of
 * the current map slot. TrafficPlot refreshes the projection itself; the disc drawing uses it as
 * it stands.
 */
#include "stations/traffic.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "maps/projection.h"

namespace stations {

using core::InStr;
using core::Left;
using core::Mid;
using core::RTrim;

namespace {

constexpr int kTrafficColour = 13;
constexpr int kLoneRadius = 15;
// Triples of a type character and its two-digit colour: "?" at position 4 is followed by 06, so
// that type is drawn in colour 6.
constexpr char kWarningColours[] = "!04?06+02*05=01-00";
constexpr int kWarningFields = 7;
// A disc wider than this covers the whole screen anyway.
constexpr double kLargestDisc = 4000;

// The entry k places after the newest, wrapping round the ring (k = 1 is the oldest).
int RingSlot(const State& t, int k) {
  int newest = std::clamp(t.TrafficIndex, 0, kTrafficCapacity);
  // An index of 0 makes the last slot the newest, so k = 1 then gives slot 1.
  return (newest + k - 1) % kTrafficCapacity + 1;
}

}  // namespace

void ShowTraffic(Program& p) {
  auto& t = p.stations;
  core::ClearScreen(p);
  p.core.CurPage = "TRAF";
  // The newest entries stay in view when the screen has fewer rows than the log.
  const int rows = p.core.ScreenRows - 2;
  for (int k = std::max(1, kTrafficCapacity - rows + 1); k <= kTrafficCapacity; ++k) {
    int slot = RingSlot(t, k);
    std::string entry = RTrim(t.TrafficLines[static_cast<size_t>(slot)]);
    core::PrintLine(p, entry.empty() ? core::PrintedNumber(slot) : Left(entry, 80));
  }
  core::ShowHelpLine(p, " Hit F7 to see 43 lines.  Use MAPS-PLOTS-TRAFFIC command to plot QSO's",
                     13);
  core::ListFooter(p, 0);
}

int TrafficPlot(Program& p) {
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  maps::UpdateProjection(p);
  for (const std::string& entry : p.stations.TrafficLines) {
    int gt = InStr(entry, ">");
    // A sender needs at least three characters before the ">"; this also drops empty slots, where
    // nothing is found.
    if (gt < 4) continue;
    const std::string sender = Left(entry, gt - 1);
    const std::string to = core::Trim(Mid(entry, gt + 1, 10 - static_cast<int>(sender.size())));
    core::LatLon from{}, dest{};
    // There is no break on a match, so the highest matching slot wins; the sender matches as a
    // prefix, the addressee as the end of a call.
    for (int i = 0; i <= s.StationCount; ++i) {
      const std::string& record = s.Stations[static_cast<size_t>(i)];
      if (record.starts_with(sender)) from = core::RecordLatLon(record);
      std::string call = Left(record, InStr(record, " ") > 0 ? InStr(record, " ") - 1 : 9);
      if (!to.empty() && call.ends_with(to)) dest = core::RecordLatLon(record);
    }
    if (from.lat == 0) continue;
    int x = maps::ProjectX(p, from.lon), y = maps::ProjectY(p, from.lat);
    if (dest.lat != 0) {
      screen.Line(x, y, maps::ProjectX(p, dest.lon), maps::ProjectY(p, dest.lat), kTrafficColour);
    } else {
      screen.Circle(x, y, kLoneRadius, kTrafficColour);
    }
  }
  return 5;
}

void PlotWarnings(Program& p, int label_count) {
  auto& t = p.stations;
  for (int k = 1; k <= kTrafficCapacity; ++k) {
    const std::string entry = RTrim(t.TrafficLines[static_cast<size_t>(RingSlot(t, k))]);
    const std::string type = Mid(entry, 12, 1);
    int at = type.empty() || type == " " ? 0 : InStr(kWarningColours, type);
    // A digit of the table can match too: "0" is found at 2, and (2 - 1) % 3 = 1 rejects it.
    if (at == 0 || (at - 1) % 3 != 0) continue;
    if (!(Mid(entry, 13, 6) > p.core.LocalStamp)) continue;
    const int colour = static_cast<int>(core::Val(Mid(kWarningColours, at + 1, 2)));
    // The last field is taken again on every pass that finds no comma after it.
    const int n = static_cast<int>(entry.size());
    // Only a "{" among the last seven characters ends the text.
    int brace = n > 6 ? InStr(entry, "{", n - 6) : 0;
    const int end = brace > 0 ? brace : n + 1;
    int position = 13;
    for (int pass = 0; pass < kWarningFields; ++pass) {
      int comma = InStr(entry, ",", position);
      std::string field;
      if (comma > 0) {
        field = Mid(entry, position, comma - position);
        position = comma + 1;
      } else {
        field = Mid(entry, position, std::max(0, end - position));
      }
      if (Mid(field, 3, 1) == "_")
        PlotAreaLabels(p, 1, static_cast<int>(field.size()), field, colour, label_count);
    }
  }
}

void PlotAreaLabels(Program& p, int start, int length, std::string area, int colour,
                    int label_count) {
  auto& m = p.maps;
  if (m.CurSlot < 0 || m.CurSlot >= maps::kSlotCount) return;
  const maps::MapSlot& slot = m.Slots[static_cast<size_t>(m.CurSlot)];
  auto& screen = p.platform.Screen();
  if (Mid(area, 4, 5) == "STATE") {
    area = Left(area, 3);
    length = 3;
  }
  const std::string state_key = Left(area, 3) + "STATE";
  const int count = std::clamp(label_count, 0, maps::kMaxLabels);
  for (int i = 1; i <= count; ++i) {
    const std::string& label = slot.LabelText[static_cast<size_t>(i)];
    // A label named for the whole state, such as "MD_STATE", is marked for any area of that state.
    if (Mid(label, start, length) != area && Left(label, 8) != state_key) continue;
    double r = slot.LabelRange[static_cast<size_t>(i)] / 2.0 * m.PixelsPerDegree / 51;
    int radius = static_cast<int>(std::lround(std::clamp(r, 0.0, kLargestDisc)));
    int x = maps::ProjectX(p, slot.LabelLon[static_cast<size_t>(i)]);
    int y = maps::ProjectY(p, slot.LabelLat[static_cast<size_t>(i)]);
    screen.Circle(x, y, radius, colour);
    // Painting fills up to the ring just drawn, so the circle comes first; mode 2 keeps the bare
    // ring.
    if (p.core.ScreenMode != 2) screen.Paint(x, y, colour, colour);
  }
}

}  // namespace stations
