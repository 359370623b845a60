/*
 * Turns the information field into an 80-column record in NewRecord and requests a plot through
 * PositionChanged. Untimed and compressed reports are first rewritten in the line to the timed,
 * readable layout, so one set of column checks serves them all; grid squares build their record
 * directly. When no position is found, beacon_seen stays true and the text goes on to the beacon
 * step. PlaceInVicinity differs: it writes straight into the station table, borrowing a
 * digipeater's position.
 */
#include "decode/position.h"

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

// In the timed layout 16 and 26 hold the hemisphere letters and 8 ends the time stamp.
bool ValidHemispheres(const Packet& pk) {
  std::string pair = core::UCase(pk.Info(16, 1) + pk.Info(26, 1));
  return (pair == "NE" || pair == "NW" || pair == "SE" || pair == "SW") &&
         OneOf(pk.InfoChar(8), "/zhZH");
}

std::string PositionText(double lat, double lon, char table) {
  return Left(core::FormatLatLon(lat, lon, table, ' '), 18);
}

// Minute decimals blanked: the position is only as good as the square it was placed in.
void BlankDecimals(std::string& text) {
  SetMid(text, 6, "  ");
  SetMid(text, 16, "  ");
}

// The flag goes into both the new record and the stored one, so that either shows the alarm.
void FlagAlarm(Program& p) {
  auto& s = p.core;
  s.AlarmStation = s.CurStation;
  SetMid(s.NewRecord, core::rec::kFlag, "A");
  if (s.CurStation >= 0) SetMid(s.Stations[s.CurStation], core::rec::kFlag, "A");
}

void GridSquare(Program& p, Packet& pk) {
  auto& s = p.core;
  std::string text;
  bool in_destination = false;
  if (pk.InfoChar(8) == ']' || pk.InfoChar(6) == ']') {
    text = DecodeGridSquare(p, pk.Info(1, 8));
  } else if (pk.InfoChar(1) == ']' && pk.InfoChar(3) == '[') {
    in_destination = true;
    text = DecodeGridSquare(p, "[" + core::RTrim(p.decode.DestCall) + "]");
  }
  // beacon_seen is still true here, so a bad locator is treated as beacon text.
  if (text.empty()) return;
  AssignRecord(s.NewRecord, {pk.src_call, " /", s.ZuluStamp, text, "/",
                             std::string_view(pk.line).substr(static_cast<size_t>(pk.colon_pos))});
  // In the destination form, position 2, between "]" and "[", carries the symbol.
  if (in_destination) SetMid(s.NewRecord, core::rec::kSymCode, PadTo(pk.Info(2, 1), 1));
  p.decode.Plot.PositionChanged = true;
  pk.beacon_seen = false;
  s.PacketTrace = "GdSq";
}

}  // namespace

void DecodePosition(Program& p, Packet& pk) {
  auto& s = p.core;
  s.PacketTrace = "VOR:";
  pk.beacon_text = pk.Info(1, kBeaconTextMax);
  pk.beacon_seen = true;

  const int c = pk.colon_pos;
  char type = pk.InfoChar(1);
  int start = c + 1;
  int bang = InStr(pk.line, "!", c);
  // In "!5137.42N" the point is five columns after the "!". The test keeps an exclamation mark in
  // ordinary text from being taken for a position.
  if (bang > 0 && bang - c <= kBangSearchMax && CharAt(pk.line, bang + 5) == '.') {
    type = '!';
    start = bang;
  }
  if (type == '!' || type == '=') {
    std::string stamp = type + s.ZuluStamp;
    // Drops any text ahead of the "!" along with the type character. The added stamp moves the
    // latitude to position 9, as in a timed report; beacon_text was copied before this and keeps
    // the original.
    pk.line.replace(static_cast<size_t>(c), static_cast<size_t>(start - c), stamp);
  }

  if (OneOf(type, "@=*-/!")) {
    // A blank there is a latitude digit left out for ambiguity, never a table character.
    char first = pk.InfoChar(9);
    if (!IsDigit(first) && first != ' ' && pk.InfoLen() > 16) DecodeCompressed(pk);
    if (!ValidHemispheres(pk)) return;
    char kind[2] = {' ', type};
    // Information position p lands in record column p + 10, so the latitude starts at column 19.
    AssignRecord(s.NewRecord, {pk.src_call, std::string_view(kind, 2),
                               std::string_view(pk.line).substr(static_cast<size_t>(c) + 1)});

    char symbol = CharAt(s.NewRecord, core::rec::kSymCode);
    if (symbol == '_' || symbol == 'W') {
      // Column 45 follows the symbol and a seven-character wind field. Without 't' or 'g' there, a
      // heard station's record is cut after its symbol and the rest blanked.
      char c45 = CharAt(s.NewRecord, 45);
      if (c45 == 't' || c45 == 'g' || s.CurStation < 1) {
        int colour = 0;
        devices::WxAlarmCheck(p, s.NewRecord, colour);
        if (colour == 12) FlagAlarm(p);
      } else {
        s.NewRecord = PadTo(Left(s.NewRecord, core::rec::kSymCode), core::kRecordWidth);
      }
    }

    bool placed = false;
    // A zero latitude means no position. If the vicinity is used, the table is already updated, so
    // NewRecord must not be plotted over it.
    if (Mid(s.NewRecord, core::rec::kLat, core::rec::kLatLen) == "0000.00")
      placed = PlaceInVicinity(p, pk);
    if (!placed) {
      p.decode.Plot.PositionChanged = true;
      s.PacketTrace = "Pos:";
    }
    // With a Mic-E comment beacon_seen stays true, so HandleBeacon runs although a position was
    // found.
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
  // Base-91 digit: '!' is 0. A blank or a position past the end gives -1, which the course test
  // below relies on to mean no extension.
  auto value = [&](int pos) { return CodeAt(line, c + pos) - '!'; };

  char table = pk.InfoChar(9);
  // Letters stand for digits here because a digit at position 9 would be read as a plain latitude.
  if (table >= 'a' && table <= 'j') table = static_cast<char>('0' + (table - 'a'));
  // "+!!" is 10, 0, 0: 90 - 82810 / 4186, about 70.22 north. The fourth digits, at 13 and 17, are
  // not used. Longitude counts positive to the west.
  double lat = 90 - (value(10) * 8281.0 + value(11) * 91.0 + value(12)) / 4186;
  double lon = 180 - (value(14) * 8281.0 + value(15) * 91.0 + value(16)) / 2093;
  std::string position = PositionText(lat, lon, table);

  int course = value(19), speed = value(20), type = value(21);
  std::string extension, separator;
  // Course 22 and speed 30 give 88 degrees and 1.08^30 - 1, about 9.
  if (course >= 0 && course <= 89) {
    extension =
        core::FixedNumber(4.0 * course, 3) + "/" + core::FixedNumber(std::pow(1.08, speed) - 1, 3);
  } else if (course == 92) {
    extension = "Rng" + core::FixedNumber(2 * std::pow(1.08, speed), 4);
  }
  if (course >= 0) separator = "/";

  std::string comment = Mid(line, c + 22);
  int origin = type & 7;
  int source = type & 24;
  // Type 86 is 64 + 16 + 6, giving "/Trkr/Good GGA fix" in place of the sent comment.
  if (origin > 3 && source != 0) {
    comment = std::string(kOrigins[static_cast<size_t>(origin)]) + (type > 63 ? "Good " : "Last ") +
              (source == 8    ? "GLL fix"
               : source == 16 ? "GGA fix"
                              : "RMC fix");
  }
  // For a GGA fix the same two characters hold altitude, replacing the extension: 32 and 88 give
  // 1.0023^3000, about 984.
  if (source == 16)
    extension = "/A=" + core::FixedNumber(std::pow(1.0023, course * 91.0 + speed), 6);

  pk.line = Left(line, c + 8) + position + PadTo(Mid(line, c + 18, 1), 1) + extension + separator +
            comment;
}

std::string DecodeGridSquare(Program& p, std::string_view locator) {
  std::string copy = "[JJ55LL]";
  SetMid(copy, 1, core::UCase(Left(locator, 8)));
  int field_lon = CodeAt(copy, 2), field_lat = CodeAt(copy, 3);
  char d1 = CharAt(copy, 4), d2 = CharAt(copy, 5);
  // "JO31" starts at longitude 0 and latitude 50, then moves to -6 (6 east) and 51.
  double lon = 180 - 20.0 * (field_lon - 'A');
  double lat = 10.0 * (field_lat - 'A') - 90;
  if (!IsDigit(d1) || !IsDigit(d2)) return {};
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
  // Letters past the last field end here: a latitude field of 'S' already gives 90.
  if (!(std::fabs(lat) < 90 && std::fabs(lon) < 180)) return {};

  std::string text = PositionText(lat, lon, '/');
  if (four) {
    // Four characters are too coarse for single minutes, so only the tens remain: "5137.42N"
    // becomes "513 .  N".
    SetMid(text, 4, " .  ");
    SetMid(text, 14, " .  ");
  } else {
    BlankDecimals(text);
  }
  if (core::IsOn(p.decode.CwStatus)) core::SendMorse(p, Mid(copy, 2, 4));
  return text;
}

bool PlaceInVicinity(Program& p, const Packet& pk) {
  auto& s = p.core;
  const std::string& line = pk.line;
  int comma = InStr(line, ",", pk.gt_pos);
  // Starts at the first digipeater after the comma, or at the destination itself when no comma is
  // near. In "N0CALL>APRS,DIGI1*:" the comma is column 12 and the name runs from 13 up to the "*".
  int start = comma == 0 || comma > pk.gt_pos + 11 ? pk.gt_pos + 2 : comma + 1;
  int end = 0;
  // Accepts names of three to nine characters.
  for (int i = start + 3; i <= start + 9 && end == 0; ++i)
    if (OneOf(CharAt(line, i), ",:*\\/>")) end = i;
  if (end == 0) return false;

  int found = core::StationSlot(p, std::string_view(line).substr(start - 1, end - start), 1);
  if (found < 0 || s.CurStation < 0) return false;
  const std::string& digi = s.Stations[found];
  // A digipeater we know no position for gives no vicinity.
  if (Mid(digi, core::rec::kLat, core::rec::kLatLen) == "0000.00") return false;

  double spread = kVicinitySpread;
  std::string comment = Mid(digi, core::rec::kComment);
  int brace = InStr(comment, "{");
  // A number after "{" replaces the default spread: "{400" gives 400 / 1600 = 0.25.
  if (brace > 0 && IsDigit(CharAt(comment, brace + 1)))
    spread = core::Val(Mid(comment, brace + 1, 3)) / 1600;
  core::LatLon at = core::RecordLatLon(digi);
  double lat = at.lat + (p.platform.Random() - 0.5) * spread / 60;
  double lon = at.lon + (p.platform.Random() - 0.5) * spread / 60;
  std::string text = PositionText(lat, lon, '/');
  BlankDecimals(text);
  auto& record = s.Stations[s.CurStation];
  // Keeps the columns before the latitude and overwrites the rest, old comment included.
  record = PadTo(Left(record, core::rec::kLat - 1) + text + ".vicinity", core::kRecordWidth);
  return true;
}

}  // namespace decode
