#include "decode/mic_e.h"

#include <cstdlib>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"

namespace decode {

namespace {

// The fields carry their values as character codes counted from this one.
constexpr char kZeroCode = '\x1c';
// A binary telemetry field starts with this character.
constexpr char kBinaryFlag = '\x1d';
// A speed character past 'k' is sent this far above its value.
constexpr int kSpeedShift = 'l' - kZeroCode;

// Offset character as two decimal digits: code - kZeroCode, unsigned, the last two digits.
void PutTwoDigits(char* out, const std::string& line, int pos) {
  int value = std::abs(CodeAt(line, pos) - kZeroCode);
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// Anything else counts as 0, including lower-case letters and the NUL of a short line.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

void AppendChannel(std::string& text, int value) {
  // A channel is a character code, 0 to 255: its three digits at once.
  if (value >= 0 && value <= 999) {
    const char digits[4] = {',', static_cast<char>('0' + value / 100),
                            static_cast<char>('0' + value / 10 % 10),
                            static_cast<char>('0' + value % 10)};
    text.append(digits, sizeof digits);
    return;
  }
  text.append(",").append(core::FixedNumber(value, 3));
}

}  // namespace

void DecodeMicE(Program& p, Packet& pk, std::string_view dest6) {
  auto& s = p.core;
  auto& dec = p.decode;
  const int c = pk.colon_pos;
  std::string& line = pk.line;

  // Destination: one latitude character and one mark per position.
  char lat_chars[6];
  int mark[7] = {};
  bool custom = false;
  for (int i = 1; i <= 6; ++i) {
    int code = CodeAt(dest6, i);
    char out = static_cast<char>(code);
    int bit = 1;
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
    lat_chars[i - 1] = out;
    mark[i] = bit;
  }
  const char latitude[] = {lat_chars[0], lat_chars[1], lat_chars[2], lat_chars[3],
                           '.',          lat_chars[4], lat_chars[5], mark[4] ? 'S' : 'N'};

  // A speed character past 'k' (so present in the line) is sent kSpeedShift above its value.
  int speed_code = CodeAt(line, c + 5);
  if (speed_code > 'k')
    line[static_cast<size_t>(c + 4)] = static_cast<char>(speed_code - kSpeedShift);

  char longitude[9];
  longitude[0] = mark[5] ? '0' : '1';
  PutTwoDigits(longitude + 1, line, c + 2);
  PutTwoDigits(longitude + 3, line, c + 3);
  longitude[5] = '.';
  PutTwoDigits(longitude + 6, line, c + 4);
  longitude[8] = mark[6] ? 'E' : 'W';
  if (longitude[0] == '1' && longitude[1] == '8') longitude[1] = '0';
  if (longitude[0] == '1' && longitude[1] == '9') longitude[0] = longitude[1] = '0';
  if (longitude[3] == '6') longitude[3] = '0';

  char t6[2], course_speed[7];
  PutTwoDigits(t6, line, c + 6);
  course_speed[0] = t6[1];
  PutTwoDigits(course_speed + 1, line, c + 7);
  course_speed[3] = '/';
  PutTwoDigits(course_speed + 4, line, c + 5);
  course_speed[6] = t6[0];
  if (course_speed[0] > '3') course_speed[0] = static_cast<char>(course_speed[0] - 4);

  char symbol = static_cast<char>(CodeAt(line, c + 8));
  bool has_table = core::IsOn(dec.MicETable);
  char table = has_table ? static_cast<char>(CodeAt(line, c + 9)) : '/';
  int comment_start = has_table ? 10 : 9;

  int index = 4 * mark[1] + 2 * mark[2] + mark[3];
  if (index == 7) {
    s.AlarmStation = s.CurStation;
    if (s.CurStation >= 0) core::SetMid(s.Stations[s.CurStation], core::rec::kFlag, "A");
  }
  const char digit = static_cast<char>('0' + index);

  // Telemetry: binary (five channels of one character), or hexadecimal (five or two channels).
  enum class Telemetry { None, Binary, Hex5, Hex2 } telemetry = Telemetry::None;
  int start = 0, length = 0;
  if (CodeAt(line, c + 9) == kBinaryFlag) telemetry = Telemetry::Binary, start = 10, length = 5;
  if (pk.InfoChar(10) == '\'') telemetry = Telemetry::Hex5, start = 11, length = 10;
  if (pk.InfoChar(10) == '`') telemetry = Telemetry::Hex2, start = 11, length = 4;
  std::string_view channels;
  if (telemetry != Telemetry::None) {
    comment_start = start + length;
    channels = pk.InfoView(start, length);
  }

  std::string_view comment = pk.InfoView(comment_start);
  pk.mic_e_comment.assign(CharAt(comment, 1) == '>' ? ">TH-D7:" : ">Mic-e: ").append(comment);

  std::string& values = pk.mic_e_telemetry;
  values.clear();
  if (telemetry == Telemetry::Binary) {
    values = "T#MIC";
    for (int i = 1; i <= length; ++i) AppendChannel(values, CodeAt(channels, i, 0));
  } else if (telemetry != Telemetry::None) {
    values = "T#MIC";
    for (int i = 0; i < length / 2; ++i) {
      AppendChannel(values, 16 * HexDigit(CharAt(channels, 2 * i + 1)) +
                                HexDigit(CharAt(channels, 2 * i + 2)));
      if (telemetry == Telemetry::Hex2) values.append(i == 0 ? ",---" : ",---,---");
    }
  }

  // The plain report, built beside the line and swapped in, with 24 blanks after it.
  const std::string_view header = core::LeftView(line, c);
  const char custom_text[8] = {'C', 'u', 's', 't', 'o', 'm', ' ', digit};
  const std::string_view message = custom
                                       ? std::string_view(custom_text, sizeof custom_text)
                                       : kMicEMessages.substr(static_cast<size_t>(10 * index), 10);
  const char message_mark[4] = {'/', 'M', digit, '/'};
  std::string& out = pk.work;
  core::AssignJoined(
      out, {header, "/", s.ZuluStamp, std::string_view(latitude, sizeof latitude),
            std::string_view(&table, 1), std::string_view(longitude, sizeof longitude),
            std::string_view(&symbol, 1), std::string_view(course_speed, sizeof course_speed), "/",
            dec.MicEKind, std::string_view(message_mark, sizeof message_mark), message,
            "                        "});
  line.swap(out);
}

}  // namespace decode
