/*
 * Unpacks a report whose latitude, flags and message index sit in six destination characters and
 * whose other values are offset characters in the information field, then rebuilds the line as a
 * plain "/" report. Fields are cut from the line first and the line is overwritten last, so new
 * reads belong ahead of that assignment. Comment and telemetry stay out of the rebuilt line and
 * return in MicEResult.
 */
#include "decode/mic_e.h"

#include <cstdlib>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"

namespace decode {

using core::Left;
using core::Mid;
using core::PadTo;

namespace {

// The fields carry their values as character codes counted from this one.
constexpr char kZeroCode = '\x1c';
// A binary telemetry field starts with this character.
constexpr char kBinaryFlag = '\x1d';
// A speed character past 'k' is sent this far above its value.
constexpr int kSpeedShift = 'l' - kZeroCode;

// Offset character as two decimal digits: code - kZeroCode, unsigned, the last two digits.
std::string TwoDigits(const std::string& line, int pos) {
  // 'H' (72) is 72 - 28 = 44 and gives "44". A position past the end reads as a blank, 32 - 28,
  // and gives "04".
  return core::Right("0" + std::to_string(std::abs(CodeAt(line, pos) - kZeroCode)), 2);
}

// Anything else counts as 0, including lower-case letters and the NUL of a short line.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

MicEResult DecodeMicE(Program& p, Packet& pk, std::string_view dest6) {
  auto& s = p.core;
  auto& dec = p.decode;
  const int c = pk.colon_pos;
  std::string& line = pk.line;

  // Destination: one latitude character and one mark per position.
  std::string lat_chars(6, ' ');
  int mark[7] = {};
  bool custom = false;
  for (int i = 1; i <= 6; ++i) {
    int code = CodeAt(dest6, i);
    char out = static_cast<char>(code);
    int bit = 1;
    // 'T' and '4' both give the latitude digit 4, but the letter clears the mark while the plain
    // digit leaves it at 1.
    if (code >= 'P' && code <= 'Y') {
      out = static_cast<char>(code - 'P' + '0'), bit = 0;
    } else if (code == 'Z') {
      out = ' ', bit = 0;
    } else if (code >= 'A' && code <= 'J') {
      out = static_cast<char>(code - 'A' + '0'), bit = 0, custom = true;
    } else if (code == 'K') {
      out = ' ';
    } else if (code == 'L') {
      out = ' ';
      if (i <= 3) custom = true;
    }
    lat_chars[static_cast<size_t>(i - 1)] = out;
    mark[i] = bit;
  }
  std::string latitude = Left(lat_chars, 4) + "." + Mid(lat_chars, 5, 2) + (mark[4] ? "S" : "N");
  std::string offset = mark[5] ? "0" : "1";
  std::string east_west = mark[6] ? "E" : "W";

  // Must come before the speed is read below: 'n' (110) less 80 is 30, which then reads as 2.
  int speed_code = CodeAt(line, c + 5);
  if (speed_code > 'k')
    core::SetMid(line, c + 5, std::string(1, static_cast<char>(speed_code - kSpeedShift)));

  std::string longitude = offset + TwoDigits(line, c + 2) + TwoDigits(line, c + 3) + "." +
                          TwoDigits(line, c + 4) + east_west;
  // Degrees of 100-109 and 0-9 arrive as 180-189 and 190-199: "185" becomes "105" and "195"
  // becomes "005". Minutes below ten arrive 60 too high, so 67 becomes 07.
  if (Left(longitude, 2) == "18") core::SetMid(longitude, 1, "10");
  if (Left(longitude, 2) == "19") core::SetMid(longitude, 1, "00");
  if (CharAt(longitude, 4) == '6') core::SetMid(longitude, 4, "0");

  // This character is shared: its first digit is the units of the speed, its second the hundreds
  // of the course, sent up to 4 too high. With 74, then 51 and speed tens 02, "451/027" becomes
  // "051/027".
  std::string t6 = TwoDigits(line, c + 6);
  std::string course_speed =
      t6.substr(1, 1) + TwoDigits(line, c + 7) + "/" + TwoDigits(line, c + 5) + t6.substr(0, 1);
  if (course_speed[0] > '3') course_speed[0] = static_cast<char>(course_speed[0] - 4);

  std::string symbol = PadTo(pk.Info(8, 1), 1);
  bool has_table = core::IsOn(dec.MicETable);
  std::string table = has_table ? PadTo(pk.Info(9, 1), 1) : "/";
  int comment_start = has_table ? 10 : 9;

  // Marks 1, 0, 1 give index 5. All three set give 7, which raises the alarm whether or not the
  // message is custom.
  int index = 4 * mark[1] + 2 * mark[2] + mark[3];
  if (index == 7) {
    s.AlarmStation = s.CurStation;
    if (s.CurStation >= 0) core::SetMid(s.Stations[s.CurStation], core::rec::kFlag, "A");
  }
  std::string digit(1, static_cast<char>('0' + index));
  std::string word = custom ? "Custom " + digit : Mid(kMicEMessages, 10 * index + 1, 10);
  std::string status = "/" + dec.MicEKind + "/M" + digit + "/" + word;

  // Telemetry: binary (five channels of one character), or hexadecimal (five or two channels).
  enum class Telemetry { None, Binary, Hex5, Hex2 } telemetry = Telemetry::None;
  int start = 0, length = 0;
  if (CodeAt(line, c + 9) == kBinaryFlag) telemetry = Telemetry::Binary, start = 10, length = 5;
  if (pk.InfoChar(10) == '\'') telemetry = Telemetry::Hex5, start = 11, length = 10;
  if (pk.InfoChar(10) == '`') telemetry = Telemetry::Hex2, start = 11, length = 4;
  std::string channels;
  if (telemetry != Telemetry::None) {
    // The comment begins after the channels: at 15 for binary and two-channel hex, at 21 for
    // five-channel hex.
    comment_start = start + length;
    channels = pk.Info(start, length);
  }

  MicEResult result;
  std::string comment = pk.Info(comment_start);
  result.comment = CharAt(comment, 1) == '>' ? ">TH-D7:" + comment : ">Mic-e: " + comment;

  if (telemetry == Telemetry::Binary) {
    result.telemetry = "T#MIC";
    for (int i = 1; i <= length; ++i)
      result.telemetry += "," + core::FixedNumber(CodeAt(channels, i, 0), 3);
  } else if (telemetry != Telemetry::None) {
    result.telemetry = "T#MIC";
    for (int i = 0; i < length / 2; ++i) {
      int value =
          16 * HexDigit(CharAt(channels, 2 * i + 1)) + HexDigit(CharAt(channels, 2 * i + 2));
      result.telemetry += "," + core::FixedNumber(value, 3);
      // Two channels fill fields 1 and 3 of five, as in "T#MIC,127,---,064,---,---".
      if (telemetry == Telemetry::Hex2) result.telemetry += i == 0 ? ",---" : ",---,---";
    }
  }

  // With the seven-character stamp, the hemisphere letters land on information positions 16 and
  // 26, where DecodePosition checks them. colon_pos stays valid because the header is kept.
  line = Left(line, c) + "/" + s.ZuluStamp + latitude + table + longitude + symbol + course_speed +
         status + std::string(24, ' ');
  return result;
}

}  // namespace decode
