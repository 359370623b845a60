#include "decode/beacons.h"

#include <cmath>

#include "core/morse.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "decode/report_rows.h"
#include "stations/pages.h"

namespace decode {

using core::Left;
using core::Mid;
using core::PadTo;
using core::RTrim;

namespace {
constexpr double kCqQuiet_s = 10;
constexpr int kHeardText = 18;  // column of the text in heard and status lines
}  // namespace

void HandleBeacon(Program& p, const Packet& pk) {
  auto& s = p.core;
  core::SetText(s.WhereAmI, "doltst");
  core::FindHeard(p, pk.src_call);
  bool added = false;
  if (s.CurHeard < 0) {
    core::AddHeard(p, pk.src_call);  // traced "Add:"
    added = true;
  }
  auto& heard = s.Heard[static_cast<size_t>(s.CurHeard)];

  if (core::LeftView(p.decode.DestCall, 2) == "ID") {
    s.IdsThisHour += 1;
    if (added)
      heard = PadTo(Left(heard, kHeardText - 1) + ".TNC ID:" + pk.beacon_text, core::kRecordWidth);
    ReportViewMarker(p, 6);
    return;
  }

  // The new line is built in a buffer kept from line to line.
  std::string& line = p.decode.BeaconLine;
  AssignRecord(line, {pk.src_call, " ", s.LocalStamp, " ", pk.beacon_text});
  // Compared as stored, so a text longer than the line or with trailing blanks is not news.
  bool same = core::RTrimView(core::MidView(heard, kHeardText)) ==
              core::RTrimView(core::MidView(line, kHeardText));
  core::SetText(s.PacketTrace, "BCN:");
  heard = line;
  char first = CharAt(pk.beacon_text, 1);
  if (first == '>') core::SetText(s.PacketTrace, "STA:");
  if (!same) {
    if (first == '@' || first == ':' || first == 'T') first = '>';
    if (!core::IsOn(s.OtherFilter) || first == '>') {
      core::AddStatusLine(p, line);
      SoundStatus(p);
      core::SetText(s.PacketTrace, "New:");
    }
  }
  ReportListRow(p, line, " Bcn", p.stations.HeardTop);
}

// Reads the line at StatusCount, so AddStatusLine must run first.
void SoundStatus(Program& p) {
  if (!core::IsOn(p.decode.CwStatus)) return;
  const std::string& line = p.core.StatusLines[static_cast<size_t>(p.core.StatusCount)];
  stations::ShowLivePacket(p, line, 6);
  core::SendMorse(p, "de " + Left(line, 9) + RTrim(Mid(line, 25)));
}

bool CqAlert(Program& p, const Packet& pk) {
  if (!pk.InfoIs(1, "Ping! ") && !pk.InfoIs(1, "?CQ?")) return false;
  double now = p.platform.Seconds();
  // A suppressed query leaves LastCqTime alone: queries at 0, 6 and 12 seconds sound at 0 and 12.
  if (std::fabs(now - p.decode.LastCqTime) <= kCqQuiet_s) return false;
  p.decode.LastCqTime = now;
  core::SendMorse(p, "CQ");
  return true;
}

void StoreDxSpot(Program& p, const Packet& pk) {
  auto& dec = p.decode;
  dec.DxIndex = dec.DxIndex >= 0 && dec.DxIndex < kDxSpots - 1 ? dec.DxIndex + 1 : 0;
  core::AssignPadded(dec.DxSpots[static_cast<size_t>(dec.DxIndex)], pk.InfoView(6), kDxSpotWidth);
}

}  // namespace decode
