/*
 * Brings plain and compressed position reports to one column layout by rewriting the line in
 * place, then builds NewRecord from it. DecodePosition stamps untimed reports, has
 * DecodeCompressed expand compressed ones, and accepts the result only when its fixed columns fit;
 * grid locators take their own way through GridSquareText. A latitude of zero sends the packet to
 * PlaceInVicinity, which changes the stored station instead of NewRecord. Packet::work is scratch
 * space shared by these steps, so each must be done with it before the next one writes. Longitudes
 * count west as positive.
 */
#include "decode/position.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/morse.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "devices/wx_alarms.h"

namespace decode {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;
using core::SetMid;

namespace {

constexpr int kBeaconTextMax = 63;
constexpr int kBangSearchMax = 39;
constexpr double kVicinitySpread = 6;  // minutes of arc either way

// Compression origins, by the low three bits of the compression type.
constexpr std::array<std::string_view, 8> kOrigins = {"/0000/", "/BTxt/", "/VORN/", "/3333/",
                                                      "/KPC3/", "/Pico/", "/Trkr/", "/Cngd/"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Tests fixed columns only: latitude fills information positions 9 to 16 and longitude 18 to 26,
// with the hemisphere letters last, and position 8 ends the time stamp. The digits are not looked
// at.
bool ValidHemispheres(const Packet& pk) {
  char ns = Upper(pk.InfoChar(16)), ew = Upper(pk.InfoChar(26));
  return (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W') && OneOf(pk.InfoChar(8), "/zhZH");
}

// The 18 position columns of a record from column 19: FormatLatLon without the symbol code.
struct PositionText {
  static constexpr size_t kWidth = 18;
  PositionText(double lat, double lon, char table) {
    core::WriteLatLon(text, lat, lon, table, ' ');
  }
  std::string_view View() const { return {text, kWidth}; }
  // Minute decimals blanked: the position is only as good as the square it was placed in.
  void BlankDecimals() { text[5] = text[6] = text[15] = text[16] = ' '; }
  // Text written from 1-based column col.
  void Put(int col, std::string_view put) {
    for (size_t i = 0; i < put.size() && col - 1 + i < kWidth; ++i) text[col - 1 + i] = put[i];
  }
  char text[core::kLatLonWidth];
};

// DecodeGridSquare into out; false when the locator gives no position.
bool GridSquareText(Program& p, std::string_view locator, std::string& out);

void FlagAlarm(Program& p) {
  auto& s = p.core;
  s.AlarmStation = s.CurStation;
  SetMid(s.NewRecord, core::rec::kFlag, "A");
  if (s.CurStation >= 0) SetMid(s.Stations[s.CurStation], core::rec::kFlag, "A");
}

void GridSquare(Program& p, Packet& pk) {
  auto& s = p.core;
  std::string& text = pk.work;
  text.clear();
  bool in_destination = false;
  // The closing bracket tells the forms apart: position 8 for "[FM18LV]", 6 for "[FM18]". In the
  // form "]x[" the locator is the destination call and x the symbol code.
  if (pk.InfoChar(8) == ']' || pk.InfoChar(6) == ']') {
    GridSquareText(p, pk.InfoView(1, 8), text);
  } else if (pk.InfoChar(1) == ']' && pk.InfoChar(3) == '[') {
    in_destination = true;
    GridSquareText(p, "[" + core::RTrim(p.decode.DestCall) + "]", text);
  }
  // Without a position beacon_seen stays true, which leaves the packet to the beacon step.
  if (text.empty()) return;
  // Call, " /", stamp and position text fill the columns before the symbol code, so the "/" after
  // them becomes that code and the information field follows as the comment.
  AssignRecord(s.NewRecord, {pk.src_call, " /", s.ZuluStamp, text, "/",
                             std::string_view(pk.line).substr(static_cast<size_t>(pk.colon_pos))});
  if (in_destination) SetMid(s.NewRecord, core::rec::kSymCode, PadTo(pk.Info(2, 1), 1));
  p.decode.Plot.PositionChanged = true;
  pk.beacon_seen = false;
  core::SetText(s.PacketTrace, "GdSq");
}

}  // namespace

void DecodePosition(Program& p, Packet& pk) {
  auto& s = p.core;
  core::SetText(s.PacketTrace, "VOR:");
  // Copied in place: every report asks, and the line is rewritten below.
  const std::string_view info = pk.InfoView(1, kBeaconTextMax);
  pk.beacon_text.resize(info.size());
  core::CopyText(pk.beacon_text.data(), info.data(), info.size());
  pk.beacon_seen = true;

  const int c = pk.colon_pos;
  char type = pk.InfoChar(1);
  int start = c + 1;
  int bang = InStr(pk.line, '!', c);
  // A '!' within the first 39 information positions opens a position even behind other text, if a
  // decimal point stands five columns on, as in "!4530.25N".
  if (bang > 0 && bang - c <= kBangSearchMax && CharAt(pk.line, bang + 5) == '.') {
    type = '!';
    start = bang;
  }
  if (type == '!' || type == '=') {
    std::string& stamp = pk.work;  // free until the decoders below
    stamp.assign(1, type).append(s.ZuluStamp);
    // Replaces everything after the colon up to and including the type character, so leading text
    // is dropped and the latitude starts at position 9, as in a report sent with a stamp.
    pk.line.replace(static_cast<size_t>(c), static_cast<size_t>(start - c), stamp);
  }

  if (OneOf(type, "@=*-/!")) {
    // A blank there is a latitude digit left out for ambiguity, never a table character.
    char first = pk.InfoChar(9);
    // Compressed reports have their table character where plain text has the first latitude digit.
    // Both coordinates need positions up to 17. The rewritten line then goes through the same
    // column test as a plain one.
    if (!IsDigit(first) && first != ' ' && pk.InfoLen() > 16) DecodeCompressed(pk);
    if (!ValidHemispheres(pk)) return;
    char kind[2] = {' ', type};
    // Information position p lands in record column p + 10: the latitude moves from 9 to 19, the
    // symbol code from 27 to 37.
    AssignRecord(s.NewRecord, {pk.src_call, std::string_view(kind, 2),
                               std::string_view(pk.line).substr(static_cast<size_t>(c) + 1)});

    char symbol = CharAt(s.NewRecord, core::rec::kSymCode);
    if (symbol == '_' || symbol == 'W') {
      char c45 = CharAt(s.NewRecord, 45);
      // With the symbol in column 37, a report such as "_090/010g015" has its "g" in column 45.
      if (c45 == 't' || c45 == 'g' || s.CurStation < 1) {
        int colour = 0;
        devices::WxAlarmCheck(p, s.NewRecord, colour);
        if (colour == 12) FlagAlarm(p);
      } else {
        // The weather text is no part of a record whose weather is old.
        std::string& record = s.NewRecord;
        if (record.size() > core::rec::kSymCode) record.resize(core::rec::kSymCode);
        record.resize(core::kRecordWidth, ' ');
      }
    }

    bool placed = false;
    // On success the station table already holds the new place, so no position change is requested
    // for NewRecord.
    if (core::MidView(s.NewRecord, core::rec::kLat, core::rec::kLatLen) == "0000.00")
      placed = PlaceInVicinity(p, pk);
    if (!placed) {
      p.decode.Plot.PositionChanged = true;
      core::SetText(s.PacketTrace, "Pos:");
    }
    // A Mic-E comment keeps beacon_seen set and replaces the raw text saved above; any other
    // accepted report is finished here.
    if (!pk.mic_e_comment.empty()) {
      pk.beacon_text = pk.mic_e_comment;
    } else {
      pk.beacon_seen = false;
    }
    return;
  }
  if (type == '[' || type == ']') GridSquare(p, pk);
}

void DecodeCompressed(Packet& pk) {
  const int c = pk.colon_pos;
  const std::string& line = pk.line;
  auto value = [&](int pos) { return CodeAt(line, c + pos) - '!'; };

  char table = pk.InfoChar(9);
  // Letters a to j stand for the overlay digits 0 to 9, because a digit in this column would mark
  // the report as plain text.
  if (table >= 'a' && table <= 'j') table = static_cast<char>('0' + (table - 'a'));
  // Characters are base-91 digits counted from '!'. The fourth digit of each coordinate is left
  // out and the divisors are scaled to match. "5L!" gives 20, 43 and 0, so 169533 / 4186 = 40.5
  // and the latitude is 49.5.
  double lat = 90 - (value(10) * 8281.0 + value(11) * 91.0 + value(12)) / 4186;
  double lon = 180 - (value(14) * 8281.0 + value(15) * 91.0 + value(16)) / 2093;
  PositionText position(lat, lon, table);

  int course = value(19), speed = value(20), type = value(21);
  int origin = type & 7;
  int source = type & 24;
  // Course and speed, a range, or an altitude, as fixed-width numbers.
  char extension[9];
  char* end = extension;
  // The altitude test must come first: both characters then form one exponent, and the first may
  // also lie in the course range.
  if (source == 16) {
    end = std::copy_n("/A=", 3, end);
    end = core::WriteFixedNumber(end, std::pow(1.0023, course * 91.0 + speed), 6);
  } else if (course >= 0 && course <= 89) {
    // Courses count in steps of four degrees and speed is exponential: values 22 and 47 give 88
    // degrees and about 36.2.
    end = core::WriteFixedNumber(end, 4.0 * course, 3);
    *end++ = '/';
    end = core::WriteFixedNumber(end, std::pow(1.08, speed) - 1, 3);
  } else if (course == 92) {
    end = std::copy_n("Rng", 3, end);
    end = core::WriteFixedNumber(end, 2 * std::pow(1.08, speed), 4);
  }
  const std::string_view separator = course >= 0 ? "/" : "";

  // Built beside the line, then swapped in: both keep their storage.
  std::string& out = pk.work;
  // A line may end right after the longitude; the blank then fills the symbol column, so the text
  // after it still starts at position 28.
  std::string_view code = core::MidView(line, c + 18, 1);
  const std::string_view head[] = {
      core::LeftView(line, c + 8), position.View(), code.empty() ? std::string_view(" ") : code,
      std::string_view(extension, static_cast<size_t>(end - extension)), separator};
  if (origin > 3 && source != 0) {
    core::AssignJoined(out, {head[0], head[1], head[2], head[3], head[4],
                             kOrigins[static_cast<size_t>(origin)], type > 63 ? "Good " : "Last ",
                             source == 8    ? "GLL fix"
                             : source == 16 ? "GGA fix"
                                            : "RMC fix"});
  } else {
    core::AssignJoined(out,
                       {head[0], head[1], head[2], head[3], head[4], core::MidView(line, c + 22)});
  }
  // The joined parts are views into the line, so it may change only after they are copied.
  pk.line.swap(out);
}

namespace {

bool GridSquareText(Program& p, std::string_view locator, std::string& out) {
  // The locator over a default one, in capitals.
  char square[8] = {'[', 'J', 'J', '5', '5', 'L', 'L', ']'};
  // A short locator leaves the end of the template standing: "[FM18]" becomes "[FM18]L]", and the
  // bracket in column 6 marks the four-character form.
  for (size_t i = 0; i < locator.size() && i < sizeof square; ++i) square[i] = Upper(locator[i]);
  const std::string_view copy(square, sizeof square);
  int field_lon = CodeAt(copy, 2), field_lat = CodeAt(copy, 3);
  char d1 = CharAt(copy, 4), d2 = CharAt(copy, 5);
  // FM18 gives 180 - 100 - 2 = 78 degrees west and 120 - 90 + 8 = 38 north, one corner of the
  // square.
  double lon = 180 - 20.0 * (field_lon - 'A');
  double lat = 10.0 * (field_lat - 'A') - 90;
  if (!IsDigit(d1) || !IsDigit(d2)) return false;
  lon -= 2 * (d1 - '0');
  lat += d2 - '0';

  auto& platform = p.platform;
  bool four = CharAt(copy, 6) == ']';
  if (!four) {
    lon = lon - 5.0 * (CodeAt(copy, 6) - 'A') / 60 - 0.02 + platform.Random() * 110 / 1200;
    lat = lat + (CodeAt(copy, 7) - 'A') * 2.5 / 60 + 0.01 + platform.Random() * 110 / 2400;
  } else {
    // Spread across the two-degree square around its centre.
    lon = lon - 2.5 + platform.Random() * 96 / 32;
    lat = lat + platform.Random() * 110 / 96;
  }
  // Field letters have no check of their own; one too high is caught here, as a Z for latitude
  // gives at least 160.
  if (!(std::fabs(lat) < 90 && std::fabs(lon) < 180)) return false;

  PositionText text(lat, lon, '/');
  // The shorter form is coarser, so the last whole-minute digit goes blank too: "3834.28N" becomes
  // "383 .  N".
  if (four) {
    text.Put(4, " .  ");
    text.Put(14, " .  ");
  } else {
    text.BlankDecimals();
  }
  if (core::IsOn(p.decode.CwStatus)) core::SendMorse(p, Mid(copy, 2, 4));
  out.assign(text.View());
  return true;
}

}  // namespace

// The random offset makes two calls with the same locator differ, and a valid one is also sent in
// Morse when CwStatus is on.
std::string DecodeGridSquare(Program& p, std::string_view locator) {
  std::string text;
  GridSquareText(p, locator, text);
  return text;
}

bool PlaceInVicinity(Program& p, const Packet& pk) {
  auto& s = p.core;
  const std::string& line = pk.line;
  int comma = InStr(line, ',', pk.gt_pos);
  // A destination has at most nine columns from gt_pos + 2. With no comma directly behind it, the
  // destination itself is looked up as the call.
  int start = comma == 0 || comma > pk.gt_pos + 11 ? pk.gt_pos + 2 : comma + 1;
  int end = 0;
  // The characters that end a call in a path, looked for in each new station's header.
  auto ends_call = [](char c) {
    switch (c) {
      case ',':
      case ':':
      case '*':
      case '\\':
      case '/':
      case '>': return true;
      default: return false;
    }
  };
  // Only a terminator in the fourth to tenth column counts, so the looked-up call has 3 to 9
  // characters.
  for (int i = start + 3; i <= start + 9 && end == 0; ++i)
    if (ends_call(CharAt(line, i))) end = i;
  if (end == 0) return false;

  int found = core::StationSlot(p, std::string_view(line).substr(start - 1, end - start), 1);
  if (found < 0 || s.CurStation < 0) return false;
  const std::string& digi = s.Stations[found];
  // A digipeater we know no position for gives no vicinity.
  if (core::MidView(digi, core::rec::kLat, core::rec::kLatLen) == "0000.00") return false;

  double spread = kVicinitySpread;
  std::string_view comment = core::MidView(digi, core::rec::kComment);
  int brace = InStr(comment, '{');
  if (brace > 0 && IsDigit(CharAt(comment, brace + 1)))
    spread = core::Val(core::MidView(comment, brace + 1, 3)) / 1600;
  core::LatLon at = core::RecordLatLon(digi);
  // Subtracting 0.5 centres the offset, which makes spread the full width of the band in minutes;
  // dividing by 60 turns it into degrees.
  double lat = at.lat + (p.platform.Random() - 0.5) * spread / 60;
  double lon = at.lon + (p.platform.Random() - 0.5) * spread / 60;
  PositionText text(lat, lon, '/');
  text.BlankDecimals();
  auto& record = s.Stations[s.CurStation];
  // Keeps the columns before the latitude; the "." of ".vicinity" then falls into the symbol code
  // column.
  if (record.size() > core::rec::kLat - 1) record.resize(core::rec::kLat - 1);
  record.append(text.View()).append(".vicinity");
  record.resize(core::kRecordWidth, ' ');
  return true;
}

}  // namespace decode
