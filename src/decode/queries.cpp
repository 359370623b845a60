/*
 * Answers queries from other stations, either with an immediate reply or by moving scheduled
 * transmissions. AnswerQuery sends the heard-direct, heard-hours and path answers through Reply
 * and returns; for position, status, objects and messages it only sets times that the radio and
 * messaging code act on later. WeatherQuery works through the same position time, while
 * NetMinimize switches transmitting off.
 */
#include "decode/queries.h"

#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "decode/report_rows.h"
#include "messaging/outgoing.h"
#include "radio/scheduler.h"

namespace decode {

using core::InStr;
using core::Left;
using core::Mid;
using core::RTrim;

namespace {

constexpr double kFullRange_miles = 8192;
constexpr double kMilesPerDegree = 70;
constexpr int kDirectListMax = 62;
constexpr int kHeardHours = 12;

void Reply(Program& p, const std::string& text) {
  radio::SendToTnc(p, radio::SendKind::kReply, RTrim(text));
}

// The stations heard direct (path column 1 "*"), by the source call of their stored header.
std::string DirectList(const core::State& s) {
  std::string list;
  for (int i = 1; i <= s.StationCount; ++i) {
    const std::string& path = s.StationPaths[i];
    if (CharAt(path, 1) != '*') continue;
    std::string header = Mid(path, 2);
    int gt = InStr(header, '>');
    // A ">" in columns 3 to 10 closes a call of 2 to 9 characters; otherwise the first 8 columns
    // are taken.
    list += (gt >= 3 && gt <= 10 ? Left(header, gt - 1) : Left(header, 8)) + " ";
  }
  return Left(list, kDirectListMax);
}

// The last 12 hourly counts: " ." for none, else the count's last two digits.
std::string HourlyCounts(const std::string& hourly) {
  std::string out;
  for (int i = 1; i <= kHeardHours; ++i) {
    // Counts are stored as characters above blank: '%' is 5 and ',' is 12. Every hour takes three
    // columns, " 5 " or "12 ", so the hours stay aligned.
    int count = CodeAt(hourly, i) - ' ';
    if (count <= 0) {
      out += " .";
    } else if (count < 10) {
      out += " " + std::to_string(count);
    } else {
      out += core::Right(std::to_string(count), 2);
    }
    out += " ";
  }
  return out;
}

}  // namespace

void AnswerQuery(Program& p, const std::string& line, int colon_pos, const std::string& src_call,
                 int spread) {
  auto& s = p.core;
  ReportViewMarker(p, 4);
  core::CountPacket(p, core::kQuerySlot);

  double range = kFullRange_miles;
  // A code that is not recognised leaves letter at 0, which is handled as the general query for
  // all four kinds of report.
  std::string_view code = core::MidView(line, colon_pos + 14, 3);
  std::string_view argument = core::RTrimView(core::MidView(line, colon_pos + 18, 9));
  char letter = 0;
  if (code.size() == 3 && code[0] == 'R' && code[1] == 'N' && OneOf(code[2], "PMOSDHT"))
    letter = code[2];

  switch (letter) {
    case 'D': Reply(p, src_call + ":Dir= " + DirectList(s)); return;
    case 'H':
      for (int i = 1; i <= s.StationCount; ++i) {
        const std::string& record = s.Stations[i];
        // The argument is compared as a prefix, so "AB1" also finds AB1C, and each match sends two
        // replies.
        if (Left(record, static_cast<int>(argument.size())) != argument) continue;
        Reply(p, Left(record, 9) + "*" + Mid(record, core::rec::kLat, 62));
        Reply(p,
              src_call + ":Hrd " + std::string(argument) + " " + HourlyCounts(s.StationHourly[i]));
      }
      return;
    case 'T':
      if (s.CurStation >= 0)
        Reply(p, ":" + src_call + ":PATH= " + RTrim(s.StationPaths[s.CurStation]));
      return;
    default: break;
  }

  bool all = letter == 0;
  bool want_position = all || letter == 'P', want_messages = all || letter == 'M';
  bool want_objects = all || letter == 'O', want_status = all || letter == 'S';
  if (!all) spread = 0;

  core::LatLon own = core::RecordLatLon(s.Stations[0]);
  double centre_lat = own.lat, centre_lon = own.lon;
  // Only the general query carries an area; a directed one may carry a message number there.
  if (spread == 1 && static_cast<int>(line.size()) > colon_pos + 19) {
    centre_lat = core::Val(core::MidView(line, colon_pos + 7, 6));
    // Negated because the station positions it is compared with count west as positive.
    centre_lon = -core::Val(core::MidView(line, colon_pos + 14, 7));
    range = core::Val(core::MidView(line, colon_pos + 22, 4));
    // A small area gets no random delay; with BandFactor 1 that means a range below 8.
    if (range < std::pow(8, s.BandFactor)) spread = 0;
  }
  // With BandFactor 1, spread 1 and a random value of 0.5 the delay is 5 + 30 = 35 seconds:
  // position goes at 35, status at 39 and the first object at 39.
  double delay = 5.0 * s.BandFactor + spread * std::floor(p.platform.Random() * 60 * s.BandFactor);
  // Nothing has been scheduled yet, so a station outside the area leaves its times untouched. The
  // latitude limit for a range of 140 is 2 degrees.
  if (!(std::fabs(own.lat - centre_lat) < range / kMilesPerDegree &&
        std::fabs(own.lon - centre_lon) < range * p.maps.CosViewLat / kMilesPerDegree))
    return;

  double now = p.platform.Seconds();
  if (want_position) p.radio.NextPositionTime = now + delay;
  if (want_status) p.radio.NextStatusTime = now + delay + 4;
  delay += 4;
  if (want_objects) {
    // Each hit moves the bar, so the search starts again after it.
    auto due_later = [&](float next_tx) { return next_tx > now + delay; };
    // Only times later than the bar are pulled in, each two seconds after the one before; stations
    // due sooner, or with a time of zero, keep theirs.
    for (int i = s.StationNextTx.FindIndex(1, static_cast<size_t>(s.StationCount), due_later);
         i >= 1; i = s.StationNextTx.FindIndex(static_cast<size_t>(i) + 1,
                                               static_cast<size_t>(s.StationCount), due_later)) {
      s.StationNextTx[i] = static_cast<float>(now + delay);
      delay += 2;
    }
  }
  // Uses the delay left by the objects, so messages are hastened to a time after the last one
  // moved.
  if (want_messages) messaging::HastenOutgoing(p, now + delay);
}

bool WeatherQuery(Program& p, const Packet& pk) {
  if (!pk.InfoIs(1, "?WX?") || CharAt(p.core.Stations[0], core::rec::kSymCode) != '_') return false;
  // Only an own station with the weather symbol gets here; the random wait of up to 30 seconds
  // keeps several of them from answering together.
  p.radio.NextPositionTime = p.platform.Seconds() + p.platform.Random() * 30;
  return true;
}

bool NetMinimize(Program& p, const Packet& pk) {
  auto& platform = p.platform;
  if (!pk.InfoIs(2, "VORNM>") || pk.Info(19, 2) != Left(platform.TimeText(), 2)) return false;
  core::Locate(p, 12, 20);
  // The line is shown once its prefix and hour match, before the number and date tests decide
  // whether it takes effect.
  core::Print(p, Left(pk.Info(), 61));
  double check = core::Val(pk.Info(12, 3)) * core::Val(pk.Info(25, 3));
  if (check != p.decode.NetCheckConstant || pk.Info(32, 2) != Mid(platform.DateText(), 4, 2))
    return false;
  // Reached only when hour, product and day all agree; a mismatch returns false with XmtEnabled
  // unchanged.
  p.core.XmtEnabled = core::kOff;
  p.core.NetMinimizedTime = platform.Seconds();
  return true;
}

}  // namespace decode
