#include "decode/packet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/beacons.h"
#include "decode/chars.h"
#include "decode/mic_e.h"
#include "decode/objects.h"
#include "decode/position.h"
#include "decode/queries.h"
#include "decode/report_rows.h"
#include "decode/telemetry.h"
#include "devices/nmea.h"
#include "devices/weather.h"
#include "display/plot.h"
#include "messaging/incoming.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/pages.h"

namespace decode {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;

namespace {

constexpr int kLongLine = 165;
constexpr double kDuplicateMemory_s = 10;
constexpr int kLiveLineMin = 12;

// Destination prefixes that mark a packet of the reporting protocol. "VO" is this program's
// own destination (VORR30 and the like): without it two such stations would not hear each
// other while the filter is on.
constexpr std::string_view kRecognised =
    "AC,AI,AN,AP,BE,ID,CQ,DF,DR,DX,GP,JA,MA,MI,NE,NA,"
    "PH,RA,QS,QT,SA,SI,SK,SP,SY,TC,TE,TR,VO,WI,WX,ZI";

// The prefixes by first letter, a bit for each second letter: every line asks.
constexpr std::array<uint32_t, 26> RecognisedLetters() {
  std::array<uint32_t, 26> letters{};
  for (size_t i = 0; i + 1 < kRecognised.size(); i += 3)
    letters[static_cast<size_t>(kRecognised[i] - 'A')] |= 1u << (kRecognised[i + 1] - 'A');
  return letters;
}
constexpr std::array<uint32_t, 26> kRecognisedLetters = RecognisedLetters();

bool Recognised(std::string_view prefix) {
  if (prefix.size() != 2) return false;
  const auto first = static_cast<unsigned>(prefix[0] - 'A');
  const auto second = static_cast<unsigned>(prefix[1] - 'A');
  return first < 26 && second < 26 && (kRecognisedLetters[first] >> second & 1) != 0;
}

bool StopsJunk(unsigned char c) {
  return c == ' ' || c == '$' || c == '%' || c == '*' || c == '@' || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z');
}

// InStr("p1 p2 ", first) > 0 for the first three characters of a line.
bool IsPortPrefix(std::string_view first) {
  return first == "p1 " || first == "1 p" || first == " p2" || first == "p2 ";
}

// Port prefix, leading junk, the network relay and the live display of the line.
void Clean(Program& p, std::string& line) {
  auto& s = p.core;
  // A dual-port TNC writes "p1 " or "p2 " before the packet.
  if (line.size() >= 3 && IsPortPrefix(core::LeftView(line, 3))) line.erase(0, 3);

  // Lower-case letters and control characters in front of the call are noise from the TNC.
  size_t junk = 0, limit = line.empty() ? 0 : line.size() - 1;
  while (junk < limit && !StopsJunk(static_cast<unsigned char>(line[junk]))) ++junk;
  line.erase(0, junk);

  if (p.config.NetMode == 1) {
    int k = InStr(line, ">AIR:", 4);
    if (k > 0)
      radio::SendToTnc(p, radio::SendKind::kOnce, "}" + Left(line, k) + "ZIP" + Mid(line, k + 4));
  }

  if (core::Equals(s.CurPage, "VIEW")) {
    int colon = InStr(line, ':', 7);
    std::string shown = core::IsOn(p.stations.ViewMode) && colon > 0
                            ? Left(line, 9) + Mid(line, colon, 70)
                            : Left(line, 79);
    ReportViewLine(p, shown);
  } else {
    p.stations.ViewMode = core::kOff;
  }

  bool port_on_tnc = p.config.GpsPortMode == 0 || (p.radio.ModemControl & radio::kDtrBit) != 0;
  if (static_cast<int>(line.size()) > kLiveLineMin && port_on_tnc) ReportLivePacket(p, line);
}

// Own GPS sentences when a GPS shares the TNC port. True when the line began with "$" (and
// decoding ends with the tail).
bool GpsLine(Program& p, const std::string& line) {
  if (p.config.GpsPortMode != 0) devices::OwnGpsLine(p, line);
  return CharAt(line, 1) == '$';
}

// The duplicate rule: an object right after another kind of packet from the same station is
// the same report sent twice by a program that beacons both forms.
bool Duplicate(Program& p, const Packet& pk) {
  auto& dec = p.decode;
  // Only an object after another kind of packet can be one; the clock is read only then.
  bool object_after_other = pk.type_char == ';' && dec.LastTypeChar.size() == 1 &&
                            dec.LastTypeChar[0] != ';' &&
                            core::Equals(pk.src_call, dec.LastSrcCall);
  if (object_after_other &&
      std::fabs(p.platform.Seconds() - p.core.LastRxTime) <= kDuplicateMemory_s)
    return true;
  core::SetText(dec.LastTypeChar, std::string_view(&pk.type_char, 1));
  core::SetText(dec.LastSrcCall, pk.src_call);
  return false;
}

// Finds or creates the sender's slot; a kill report from a station we never had gets none.
void StationSlot(Program& p, Packet& pk) {
  auto& s = p.core;
  core::FindStation(p, pk.src_call);
  if (s.CurStation < 0) {
    if (pk.type_char == '-') {
      core::SetText(s.PacketTrace, "Kll:");
    } else {
      core::NewStation(p, pk.src_call);
      PlaceInVicinity(p, pk);
    }
  } else if (InStr(pk.line, "BOX", pk.gt_pos) > 0) {
    PlaceInVicinity(p, pk);
  }
  if (core::LeftView(p.decode.DestCall, 4) == "SPCL" && s.CurStation >= 0)
    core::SetMid(s.Stations[s.CurStation], core::rec::kFlag, "S");
}

// Raw weather-station lines; true when the line was one (its decoding ends there).
bool RawWeather(Program& p, Packet& pk) {
  char type = pk.type_char == '*' ? '#' : pk.type_char;
  const char first = pk.InfoChar(1);
  if (type != '#' && first != '$' && first != '!') return false;
  int len = pk.InfoLen();
  if (len == 46 || len == 50) len = 42;
  if (len == 53 || len == 57) len = 49;
  if (type == '#' && len == 14) {
    devices::RawWxPacket(p, pk.src_call, pk.line, pk.colon_pos, 14);
  } else if (pk.InfoIs(1, "$ULT") && len == 49) {
    devices::RawWxPacket(p, pk.src_call, pk.line, pk.colon_pos + 3, 49);
  } else if (pk.InfoIs(1, "!!") && len == 42) {
    devices::RawWxPacket(p, pk.src_call, pk.line, pk.colon_pos, 42);
  } else {
    return false;
  }
  pk.accept = Accept::Drop;
  return true;
}

// The special texts tried before anything else; true when one of them ended decoding.
bool SpecialTexts(Program& p, Packet& pk) {
  // Each of them starts with one of these characters (the net command at its second).
  const char first = pk.InfoChar(1);
  if (first != '?' && first != 'P' && first != 'D' && pk.InfoChar(2) != 'V') return false;
  if (pk.InfoIs(1, "?VORN?", true)) {
    AnswerQuery(p, pk.line, pk.colon_pos, pk.src_call, 1);
    return true;
  }
  if (WeatherQuery(p, pk)) return true;
  if (NetMinimize(p, pk)) return true;
  if (CqAlert(p, pk)) return true;
  if (pk.InfoIs(1, "DX de ")) {
    StoreDxSpot(p, pk);
    return true;
  }
  return false;
}

// Messages: a 9-character addressee between colons, or the older 8-character field.
bool Message(Program& p, Packet& pk) {
  if (pk.type_char == ':' && pk.InfoChar(11) == ':') {
    pk.colon_pos += 1;
    messaging::ParseMessage(p, pk.line, pk.colon_pos, pk.src_call);
    return true;
  }
  if (pk.InfoChar(10) == ':' &&
      (pk.InfoIs(7, "   ") || InStr(pk.InfoView(4, 4), '-') > 0 || pk.InfoIs(1, "BLN"))) {
    messaging::ParseMessage(p, pk.line, pk.colon_pos, pk.src_call);
    return true;
  }
  return false;
}

}  // namespace

void AssignRecord(std::string& record, std::initializer_list<std::string_view> parts) {
  // Written over the record's own 80 characters: blanks, then the parts over them.
  record.resize(core::kRecordWidth);
  char* out = record.data();
  std::memset(out, ' ', core::kRecordWidth);
  size_t used = 0;
  for (std::string_view part : parts) {
    size_t n = std::min(part.size(), core::kRecordWidth - used);
    core::CopyText(out + used, part.data(), n);
    used += n;
  }
}

std::string Packet::Info(int from, int len) const { return Mid(line, colon_pos + from, len); }

std::string_view Packet::InfoView(int from, int len) const {
  return core::MidView(line, colon_pos + from, len);
}

void ParseHeader(Program& p, Packet& pk) {
  auto& s = p.core;
  auto& dec = p.decode;
  std::string& line = pk.line;
  pk.accept = Accept::Drop;
  for (;;) {
    core::SetText(s.PacketTrace, "To?");
    pk.gt_pos = InStr(line, '>', 4) - 1;
    pk.colon_pos = InStr(line, ':', 7);
    if (pk.gt_pos < 3 || pk.gt_pos > 10) {
      core::SetText(s.PacketTrace, "No>:");
      return;
    }
    // Relayed by a gateway: decode the inner packet, with the gateway's header in its path.
    if (pk.colon_pos >= 7 && CharAt(line, pk.colon_pos + 1) == '}') {
      int x = InStr(line, ':', pk.colon_pos + 9);
      if (x > 0) {
        line = Mid(line, pk.colon_pos + 2, x - pk.colon_pos - 2) + "," + Left(line, pk.colon_pos) +
               Mid(line, x + 1);
        continue;
      }
    }
    break;
  }
  // The first "*" of the line counts only at the end of the source call or in a header longer
  // than the digipeater limit, so it is looked for only then.
  const bool long_header = s.DigiLimit != 0 && pk.colon_pos > pk.gt_pos + 9 + s.DigiLimit;
  const int star = long_header || CharAt(line, pk.gt_pos) == '*' ? InStr(line, '*') : 0;
  std::string_view source = core::LeftView(line, star == pk.gt_pos ? pk.gt_pos - 1 : pk.gt_pos);
  core::AssignPadded(pk.src_call, source, 9);

  if (core::Equals(core::LeftView(s.Stations[0], 9), pk.src_call)) {
    core::SetText(s.PacketTrace, "My:");
    dec.OwnEchoTime = p.platform.Seconds();
    if (p.config.GpsPortMode == 99 && pk.colon_pos >= 7 && pk.InfoChar(1) == '$')
      core::SetText(s.PacketTrace, "MY$");
    return;
  }
  if (pk.colon_pos < 7 || pk.colon_pos < pk.gt_pos + 3 ||
      static_cast<int>(line.size()) - 3 < pk.colon_pos) {
    core::SetText(s.PacketTrace, "Hdr?");
    return;
  }
  if (s.DigiLimit != 0 && star > 0 && star < pk.colon_pos && star > pk.gt_pos + 8 + s.DigiLimit) {
    core::SetText(s.PacketTrace, ">>>*");
    return;
  }
  if (core::IsOn(s.GateFilter) && InStr(line, "GATE", pk.gt_pos) > 0) {
    core::SetText(s.PacketTrace, "GFL*");
    ReportViewMarker(p, 12);
    return;
  }
  // An AEA TNC joins the digipeaters with ">": the destination follows the last one.
  if (p.config.TncType == -1) {
    for (int i = pk.colon_pos - 1; i > pk.gt_pos + 1; --i)
      if (CharAt(line, i) == '>') {
        pk.gt_pos = i - 1;
        break;
      }
  }

  int start = pk.gt_pos + 2;
  std::string_view dest =
      core::MidView(line, start, std::min(6, std::max(0, pk.colon_pos - start)));
  for (size_t i = 2; i < dest.size(); ++i)
    if (static_cast<unsigned char>(dest[i]) < '0') {
      dest = dest.substr(0, i);
      break;
    }
  core::AssignPadded(dec.DestCall, dest, 9);

  std::string_view prefix = core::LeftView(dec.DestCall, 2);
  pk.accept = Recognised(prefix) ? Accept::Decode : Accept::Drop;
  if (core::IsOn(p.config.SpecialMode)) {
    pk.accept = Accept::Drop;
    if (prefix == "SP" || InStr(pk.InfoView(), core::LeftView(s.Stations[0], 9)) > 0 ||
        InStr(line, ":ACK", pk.colon_pos + 10) > 0)
      pk.accept = Accept::Decode;
  }
  if (prefix == "GP") pk.accept = Accept::Decode;
  if (!core::IsOn(s.OtherFilter) || pk.InfoChar(1) == ']') pk.accept = Accept::Decode;
  if (pk.accept != Accept::Drop) core::SetText(s.PacketTrace, "VOR");

  core::SetText(s.WhereAmI, "a1 k+1");
  dec.MicEKind.clear();
  dec.MicETable = 0;
  if (pk.InfoLen() >= 8) {
    switch (pk.InfoChar(1)) {
      case '\x1d': dec.MicEKind = "Mic-b", pk.accept = Accept::MicE; break;
      case '`': dec.MicEKind = "Mic-E", dec.MicETable = core::kOn, pk.accept = Accept::MicE; break;
      case '\x1c': dec.MicEKind = "Old-b", pk.accept = Accept::MicE; break;
      case '\'': dec.MicEKind = "Old-E", dec.MicETable = core::kOn, pk.accept = Accept::MicE; break;
      default: break;
    }
  }
  if (pk.InfoChar(10) == '>') core::SetText(dec.MicEKind, "TH-D7");
  core::SetText(s.WhereAmI, "x Parsepak");
}

namespace {

// Decodes one line into pk, whose buffers it reuses.
void DecodeInto(Program& p, Packet& pk, std::string_view text) {
  auto& s = p.core;
  auto& dec = p.decode;
  // The requests of the line before, cleared in place (the record keeps its storage).
  dec.Plot.SecondSlot = core::kNoSlot;
  dec.Plot.SecondRecord.clear();
  dec.Plot.GpsLineDone = dec.Plot.PositionChanged = false;
  s.NewSlotMark = false;  // set again by NewStation when this line brings a new station
  core::SetText(s.WhereAmI, "In DoRcvPkt");
  core::SetText(s.PacketTrace, "Hrd:");

  std::string& line = pk.line;
  core::SetText(line, text);
  Clean(p, line);
  if (core::Equals(core::LeftView(line, 7), "*** CON") && !s.ScreenDozing) {
    radio::TncTerminal(p, "T", line);
    return;
  }
  if (static_cast<int>(line.size()) > kLongLine) {
    core::SetText(s.PacketTrace, "Long");
    return;
  }
  int shown_length = static_cast<int>(line.size());

  // src_call keeps the last line's call (and its width) until ParseHeader sets it; nothing
  // reads it before.
  pk.gt_pos = pk.colon_pos = 0;
  pk.type_char = 0;
  pk.accept = Accept::Drop;
  pk.info10 = pk.info11 = 0;
  pk.beacon_text.clear();
  pk.beacon_seen = pk.object_taken = false;
  pk.mic_e_comment.clear();
  pk.mic_e_telemetry.clear();
  // Room for the rewrites (time stamps, objects), so that they happen in place.
  pk.line.reserve(pk.line.size() + 128);
  bool slot_known = false;    // CurStation belongs to this line
  bool header_known = false;  // and so does the header the tail stores

  if (GpsLine(p, pk.line)) {
    slot_known = true;
  } else {
    ParseHeader(p, pk);
    if (pk.accept != Accept::Drop) {
      pk.type_char = pk.InfoChar(1);
      pk.info10 = pk.InfoChar(10);
      pk.info11 = pk.InfoChar(11);
      if (Duplicate(p, pk)) {
        core::SetText(s.PacketTrace, "DUP:");
      } else {
        StationSlot(p, pk);
        slot_known = header_known = true;
        DecodeReport(p, pk);
      }
    }
  }

  // The tail.
  if (header_known && s.CurStation > 0 && pk.info10 != '_') {
    auto& path = s.StationPaths[s.CurStation];
    char heard_direct = path.empty() ? ' ' : path[0];
    if (InStr(pk.line, '*') < pk.gt_pos) heard_direct = '*';
    std::string_view header =
        std::string_view(pk.line).substr(0, static_cast<size_t>(pk.colon_pos));
    header = header.substr(0, core::kPathWidth - 1);
    if (path.size() == core::kPathWidth) {
      // Written over the path's own characters.
      char* out = path.data();
      out[0] = heard_direct;
      std::memset(out + 1, ' ', core::kPathWidth - 1);
      core::CopyText(out + 1, header.data(), header.size());
    } else {
      path.assign(1, heard_direct);
      path.append(header);
      path.resize(core::kPathWidth, ' ');
    }
  }
  if (shown_length > kLiveLineMin) ReportTrace(p);
  if (slot_known && s.HookedStation >= 0 && s.HookedStation == s.CurStation)
    stations::ShowStation(p, s.CurStation);
  core::SetText(s.WhereAmI, "Finished RcvPkt");
}

}  // namespace

void DecodePacket(Program& p, std::string_view line) {
  auto& dec = p.decode;
  if (dec.Decoding) {
    // A line decoded while another one is gets buffers of its own.
    Packet own;
    DecodeInto(p, own, line);
    return;
  }
  struct InUse {
    bool& flag;
    ~InUse() { flag = false; }
  };
  dec.Decoding = true;
  InUse in_use{dec.Decoding};
  DecodeInto(p, dec.Scratch, line);
}

void DecodeReport(Program& p, Packet& pk) {
  auto& s = p.core;

  if (pk.accept == Accept::MicE) {
    DecodeMicE(p, pk, core::MidView(pk.line, pk.gt_pos + 2, 6));
    const std::string& newest = s.StatusLines[static_cast<size_t>(s.StatusCount)];
    const std::string& values = pk.mic_e_telemetry;
    if (!values.empty() && values != core::MidView(newest, 18, 25)) {
      pk.work.assign(pk.src_call).append(" ").append(s.LocalStamp).append(" ").append(values);
      core::AddStatusLine(p, pk.work);
    }
    pk.type_char = pk.InfoChar(1);
  }

  if (SpecialTexts(p, pk) || RawWeather(p, pk)) {
    pk.accept = Accept::Drop;
    return;
  }

  // Underscore protection: the killed mark must not read as a weather symbol further on.
  char mark10 = pk.InfoChar(10), mark11 = pk.InfoChar(11);
  if (mark10 == '_') core::SetMid(pk.line, pk.colon_pos + 10, "-");
  if (mark11 == '_') core::SetMid(pk.line, pk.colon_pos + 11, "-");
  if (s.CurStation > 0) core::CountPacket(p, s.CurStation);

  if (Message(p, pk)) return;

  core::SetText(s.WhereAmI, "report");
  if (pk.type_char == ')' && RewriteItem(p, pk)) {
    pk.type_char = ';';
    mark10 = pk.InfoChar(10);
    mark11 = pk.InfoChar(11);
  }
  char mark = 0;
  if (pk.type_char == ';' && (mark11 == '*' || mark11 == '_')) {
    mark = mark11;
    if (static_cast<size_t>(pk.colon_pos) < pk.line.size())
      pk.line.erase(static_cast<size_t>(pk.colon_pos), 1);
    ReceiveObject(p, pk, true);
  } else if (mark10 == '*' || mark10 == '_') {
    mark = mark10;
    ReceiveObject(p, pk, false);
  }
  if (mark == '_' && s.CurStation == core::kNoSlot) {
    core::SetText(s.PacketTrace, "Kld:");
    return;
  }
  pk.type_char = pk.InfoChar(1);

  if (pk.type_char == '_' && s.CurStation > 0) {
    devices::PositionlessWx(p, pk.line, pk.colon_pos);
  } else if (pk.type_char == '$') {
    devices::ParseNmea(p, pk.line, pk.colon_pos, pk.src_call);
  } else if (s.CurStation >= 0) {
    // No record may be written for a kill report from a station we never had.
    DecodePosition(p, pk);
    if (pk.beacon_seen && !pk.object_taken) HandleBeacon(p, pk);
  }

  const std::string& newest = s.StatusLines[static_cast<size_t>(s.StatusCount)];
  if (core::MidView(newest, 18, 2) == "T#" && s.CurPage == "TLM") TelemetryPage(p, 0);
}

void RunPlotRequests(Program& p) {
  auto& s = p.core;
  auto& plot = p.decode.Plot;
  const int current = s.CurStation;
  // CurStation follows each plotted slot, so that the positions page refreshes its row.
  if (plot.SecondSlot >= 0) {
    if (plot.SecondSlot <= s.StationCount) {
      s.CurStation = plot.SecondSlot;
      display::StoreAndPlot(p, plot.SecondSlot, plot.SecondRecord);
    }
    plot.SecondSlot = core::kNoSlot;
    plot.SecondRecord.clear();
  }
  if (plot.GpsLineDone) {
    int slot = s.GpsPendingSlot;
    if (slot >= 0 && slot <= s.StationCount) {
      s.CurStation = slot;
      display::StoreAndPlot(p, slot, p.devices.GpsPendingRecord);
    }
    s.GpsPendingSlot = core::kNoSlot;
    s.GpsPendingTime = 0;
    p.devices.GpsPending = false;
    p.devices.GpsInProgress = false;
    plot.GpsLineDone = false;
  }
  s.CurStation = current;
  if (plot.PositionChanged) {
    plot.PositionChanged = false;
    if (current >= 0 && current <= s.StationCount) display::StoreAndPlot(p, current, s.NewRecord);
  }
}

}  // namespace decode
