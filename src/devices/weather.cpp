/*
 * Turns a weather station's readings, raw weather packets and typed answers into the weather text
 * of a station record. WxTick works the second port without waiting: ReadWxStation opens a
 * reading, later passes gather text until FindRecord sees a record, and TakeWxRecord puts the
 * result into the own record. ParseWxStation decodes for the own station and for RawWxPacket
 * alike, but only own readings touch the smoothed wind, the rain tables and the last text. Packets
 * end in NewRecord with a plot request, while a changed own reading may bring the next beacon
 * forward.
 */
#include "devices/weather.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "radio/tnc.h"

namespace devices {

namespace {

using core::FixedNumber;
using core::Left;
using core::Mid;

constexpr double kDay_s = 86400;
// A station that sends nothing usable this long after a reading began is given up on.
constexpr double kWxTimeout_s = 5;
// Also the length of the hex records in ParseWxStation's second branch, so length alone does not
// tell the two apart.
constexpr int kDavisRecord = 15;
constexpr int kMaxDavisHunt = 1000;
// What the reader keeps of the port's text while it looks for one record.
constexpr size_t kMaxWxBuffer = 2048;
// The most a gauge total may rise from one reading to the next before OwnRain refuses it.
constexpr int kRainJump = 20;

bool UltimeterLength(int length) {
  return length == 43 || length == 47 || length == 51 || length == 55;
}

// "b" + five characters: tenths of a millibar.
std::string BarometerText(double tenths_mb) {
  // 10132 gives "b10132" and 9876 gives "b09876".
  return "b" + core::Right("    0" + std::to_string(std::lround(tenths_mb)), 5);
}

std::string Digits3(double value) { return FixedNumber(value, 3); }

std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  return out;
}

// Own rain: last hour and last 24 hours from the gauge total and the tables of totals at
// each ten-minute mark and each hour. False for a reading that cannot be right.
bool OwnRain(Program& p, double total, std::string& r, std::string& rain24) {
  auto& d = p.devices;
  double now = p.platform.Seconds();
  int minutes = static_cast<int>(now / 60) % 60;
  int m = minutes / 10;
  int hr = static_cast<int>(now / 3600) % 24;
  auto stored = static_cast<int16_t>(std::clamp(total, -32768.0, 32767.0));
  auto& ten = d.RainTenMinutes;
  auto& hours = d.RainHours;
  // A zero total, or tables not yet started, makes this reading the baseline in every slot, so
  // rain is counted from here and not from whatever the gauge already held.
  if (total == 0 || ten[7] == kRainTablesUnset) {
    std::fill(ten.begin(), ten.begin() + 6, stored);
    std::fill(hours.begin(), hours.begin() + 25, stored);
    ten[7] = static_cast<int16_t>(m);
    hours[26] = static_cast<int16_t>(hr);
  }
  // A slot is written when its part of the clock ends. With regular readings, at 11:20 slot 2
  // holds the total of about 10:30, so the figure covers 50 to 60 minutes; the hour table covers
  // 23 to 24 hours in the same way.
  double last_hour = total - ten[static_cast<size_t>(m)];
  double last_day = total - hours[static_cast<size_t>(hr)];
  bool good = !(total - d.LastRainTotal > kRainJump || last_hour < 0 || last_day < 0);
  if (good) {
    r = "r" + Digits3(last_hour);
    rain24 = "p" + Digits3(last_day);
    // The slot just left takes the present total, to be compared with an hour later. The range
    // test guards the index.
    if (m != ten[7] && ten[7] >= 0 && ten[7] <= 5) {
      ten[static_cast<size_t>(ten[7])] = stored;
      ten[7] = static_cast<int16_t>(m);
    }
    if (hr != hours[26] && hours[26] >= 0 && hours[26] <= 24) {
      hours[static_cast<size_t>(hours[26])] = stored;
      hours[26] = static_cast<int16_t>(hr);
    }
  }
  // Kept even for a refused reading, so a jump costs one reading: of totals 100, 150 and 151, only
  // 150 fails the jump test.
  d.LastRainTotal = total;
  return good;
}

// The record in what the reader holds: Davis, the 15 bytes after the start byte; the others,
// the last complete line, beginning with the line feed that ended the line before.
bool FindRecord(Program& p, std::string& record) {
  auto& buffer = p.devices.WxBuffer;
  if (p.config.WxOnPort2 < -3) {
    size_t start = buffer.find('\x01');
    if (start == std::string::npos || static_cast<int>(start) >= kMaxDavisHunt) return false;
    // A start byte with too little behind it is left for a later pass, when the rest may have
    // come.
    if (buffer.size() < start + 1 + kDavisRecord) return false;
    record = buffer.substr(start + 1, kDavisRecord);
    return true;
  }
  size_t last_cr = buffer.rfind('\r');
  if (last_cr == std::string::npos) return false;
  // With the CR at index 0 nothing lies before it, and last_cr - 1 would wrap round and search the
  // whole buffer.
  size_t before = last_cr == 0 ? std::string::npos : buffer.rfind('\r', last_cr - 1);
  std::string line = before == std::string::npos ? buffer.substr(0, last_cr)
                                                 : buffer.substr(before + 1, last_cr - before - 1);
  // A data-logger line read from its middle, or after noise, is taken from its "!!".
  size_t bang = line.find("!!");
  if (bang != std::string::npos) {
    // The line feed goes back in front so that the first hex field stays in column 4, where
    // ParseWxStation reads it.
    line = "\n" + line.substr(bang);
  } else if (before == std::string::npos) {
    return false;  // the first piece may have begun before the reading did
  }
  record = line;
  return true;
}

}  // namespace

// Low byte first, and signed: the bytes 9C FF give -100.
int Word16(const std::string& text, int position) {
  int low = decode::CodeAt(text, position, 0);
  int high = decode::CodeAt(text, position + 1, 0);
  return static_cast<int16_t>(static_cast<uint16_t>(low + 256 * high));
}

// Only digits and capital A to F count; other characters read as 0, so "00C8" is 200 and "----" is
// 0.
int HexField(const std::string& text, int position, int n) {
  int value = 0;
  for (int i = 0; i < n; ++i) {
    char c = decode::CharAt(text, position + i);
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
    value = value * 16 + digit;
  }
  return value;
}

// The branches reduce each layout to plain numbers and the tail formats them once. An unknown
// length returns empty text, and a refused own rain reading returns a message that does not begin
// with "_" and leaves LastWxText as it was.
std::string ParseWxStation(Program& p, bool raw, const std::string& data, int rain_units,
                           int info_length) {
  auto& d = p.devices;
  const auto& c = p.config;
  std::string text;
  std::string r = "r...", rain24 = "p...", g = "g...", humidity, barometer, suffix;
  bool speed_unknown = false;
  const int length = static_cast<int>(data.size());
  double temperature = 0, speed = 0, direction = 0, total = 0;
  auto scaled = [&](double gauge) {
    // rain_units gauge counts make 100: with 50, a count of 7 becomes 14. Zero leaves the count
    // unscaled.
    return rain_units != 0 ? std::floor(100.0 / rain_units * gauge) : gauge;
  };

  if (!raw && c.WxOnPort2 < -3 && length == kDavisRecord) {
    suffix = "dDvs";
    temperature = std::round(Word16(data, 3) / 10.0);
    speed = decode::CodeAt(data, 5, 0);
    direction = Word16(data, 6);
    if (c.WxOnPort2 == -4) {
      // A reading of 29920 becomes 10129 tenths of a millibar before the correction for
      // GroundLevel.
      double tenths = std::round(Word16(data, 8) / 2.954) * (1 + c.GroundLevel * 0.00004017);
      barometer = BarometerText(tenths);
    }
    int h = decode::CodeAt(data, 11, 0);
    // Two digits are kept, so 100 percent is written "h00"; a value above 100 leaves the field
    // out.
    if (h < 101) humidity = "h" + core::Right(Digits3(h), 2);
    total = scaled(Word16(data, 12));
  } else if (length == kDavisRecord) {
    suffix = "dUII";
    // One hex digit counts sixteenths of a circle: C is 12, or 270 degrees.
    direction = std::floor(HexField(data, 3, 1) * 22.5);
    speed = HexField(data, 4, 2);
    if (decode::CharAt(data, 2) == '#') speed = std::floor(speed / 1.6);
    temperature = HexField(data, 6, 2) - 56;
    total = HexField(data, 12, 4);
    if (total != 0) r = "#" + FixedNumber(total, 4);
    if (info_length == 14) suffix = "dUIIr";
    if (!raw && rain_units != 0) total = scaled(total);
  } else if (UltimeterLength(length)) {
    suffix = "dU2k";
    speed_unknown = true;
    double gust = std::round(HexField(data, 4, 4) / 16.0);
    g = "g" + Digits3(gust);
    // Here the circle has 256 steps: hex 80 is 128, or 180 degrees.
    direction = std::floor(HexField(data, 10, 2) * 1.40625);
    temperature = std::round(HexField(data, 12, 4) / 10.0);
    total = HexField(data, 16, 4);
    barometer = BarometerText(HexField(data, 20, 4));
    int humidity_column = 28;
    // Zero stands for a record without a separate wind field, which the test further down relies
    // on.
    int wind_column = 0;
    if (info_length != 0) {
      rain24 = "p..";
      suffix = "dU2kr";
      r = "#" + FixedNumber(total, 4);
      if (info_length == 49) {
        humidity_column = 36;
        suffix = "dUpkm";
        if (length == 51) wind_column = 48;
        if (length >= 55) {
          wind_column = 52;
          rain24 = "P" + Digits3(HexField(data, 48, 4));
        }
      }
    }
    if (wind_column != 0) {
      speed_unknown = false;
      speed = std::round(HexField(data, wind_column, 4) / 16.0);
    } else if (!raw) {
      // The data logger sends one wind reading; the own smoothing below needs it as the
      // sample, or the own wind would always read calm.
      speed = gust;
    }
    double h = HexField(data, humidity_column, 4) / 10.0;
    humidity = "h" + core::Right(Digits3(h), 2);
  } else {
    return text;
  }

  std::string direction_text = Digits3(direction);
  if (direction_text == "000") direction_text = "360";
  if (!raw) {
    speed_unknown = false;
    // A sample below 1.6 times the average lifts it at once, while a bigger spike counts for a
    // tenth: from 10, a sample of 14 gives 14 and one of 30 gives 12.
    d.GustAverage = 0.9 * d.GustAverage + 0.1 * speed;
    if (speed > d.GustAverage && speed < 1.6 * d.GustAverage) d.GustAverage = speed;
    g = "g" + Digits3(d.GustAverage);
    // Six tenths old and four tenths new: 10 followed by a sample of 20 gives 14.
    speed = 0.6 * d.SmoothedWind + 0.4 * speed;
    d.SmoothedWind = speed;
  }
  std::string wind = direction_text + "/" + (speed_unknown ? std::string("...") : Digits3(speed));
  if (!raw && rain_units != 0 && info_length == 0 && !OwnRain(p, total, r, rain24))
    text = "/Bad rain reading. WX ignored";
  // HexField has no sign, so temperatures below zero arrive as numbers near 6553 and are brought
  // back here.
  if (temperature > 3200) temperature -= 6553;
  std::string t = "t" + Digits3(temperature);
  if (text.empty()) {
    text = "_" + wind + g + t + r + rain24 + "...." + humidity + barometer + suffix;
    if (!raw) {
      double now = p.platform.Seconds();
      // Column 14 is the first digit of the temperature, so a change of wind alone does not count;
      // wind hurries the beacon only by passing the alarm limit. Nothing is hurried when the
      // beacon is within GpsRate of its time.
      bool changed = Mid(text, 14) != Mid(d.LastWxText, 14);
      if ((changed || d.SmoothedWind > c.WxAlarmLimits[3]) &&
          std::fabs(p.radio.NextPositionTime - now) > c.GpsRate)
        RequestEarlyBeacon(p);
      d.LastWxText = text;
    }
  }
  return text;
}

void RawWxPacket(Program& p, const std::string& src_call, const std::string& line, int data_start,
                 int info_length) {
  auto& s = p.core;
  s.WhereAmI = "rawuii";
  s.PacketTrace = "WX:";
  std::string data = Mid(line, data_start);
  std::string text = ParseWxStation(p, true, data, 0, info_length);
  core::FindStation(p, src_call);
  // A new call gets its slot even if the data gave no text. CurStation still negative after this
  // means there is no record to write.
  if (s.CurStation < 0) core::NewStation(p, src_call);
  if (s.CurStation < 0 || text.empty()) return;
  auto& record = s.Stations[static_cast<size_t>(s.CurStation)];
  core::SetMid(record, core::rec::kSymCode, "_");
  s.NewRecord = record;
  core::SetMid(s.NewRecord, core::rec::kFlag, "%@" + s.ZuluStamp);
  // The text begins with "_", the symbol code, which follows directly on the 36 columns kept.
  s.NewRecord = core::PadTo(Left(s.NewRecord, 36) + text, core::kRecordWidth);
  p.decode.Plot.PositionChanged = true;
}

void PositionlessWx(Program& p, const std::string& line, int colon) {
  auto& s = p.core;
  s.PacketTrace = "WX:";
  // Works on the station already selected in CurStation; without a valid one the packet is
  // dropped.
  if (s.CurStation < 0 || s.CurStation > s.StationCount) return;
  const auto& record = s.Stations[static_cast<size_t>(s.CurStation)];
  // The letters before direction and speed are left out: ":_10051230c180s007g012" gives
  // "_180/007g012", and the stamp below takes "051230" from it, without the month.
  std::string fresh =
      Left(record, 36) + "_" + Mid(line, colon + 11, 3) + "/" + Mid(line, colon + 15);
  // The call stays as the table knows it (the station is found by it); the rest is text.
  fresh = Left(fresh, core::rec::kCallLen) +
          Printable(Mid(core::PadTo(fresh, core::kRecordWidth), core::rec::kCallLen + 1));
  core::SetMid(fresh, core::rec::kStamp, core::PadTo(Mid(line, colon + 4, 6), 6));
  core::SetMid(fresh, core::rec::kFlag, "%");
  s.NewRecord = fresh;
  p.decode.Plot.PositionChanged = true;
}

void ReadWxStation(Program& p) {
  auto& d = p.devices;
  core::ShowTopLine(p, "    Getting WX station data", 13);
  auto* port = radio::Port2(p);
  // WxReading stays Idle here, which is how WxTick learns that no reading began.
  if (!port) return;
  // What waits is older than this reading.
  int waiting = port->BytesWaiting();
  if (waiting > 0) port->Read(waiting);
  // Only these stations are sent a request; the others are just listened to.
  if (p.config.WxOnPort2 < -3) port->Write(std::string("LOOP\xff\xff\r", 7));
  d.WxBuffer.clear();
  d.WxReading = State::WxPhase::Reading;
  d.WxReadStart = p.platform.Elapsed();
}

void WxTick(Program& p) {
  auto& d = p.devices;
  if (p.config.WxOnPort2 == 0) return;
  double now = p.platform.Elapsed();
  if (d.WxReading == State::WxPhase::Idle) {
    if (now < d.NextWxReading) return;
    // Set before the attempt, so a missing port is tried once a period and not on every pass.
    d.NextWxReading = now + std::max(1.0, p.config.GpsPeriod);
    ReadWxStation(p);
    if (d.WxReading == State::WxPhase::Idle) return;
  }
  if (auto* port = radio::Port2(p)) {
    int waiting = port->BytesWaiting();
    if (waiting > 0) d.WxBuffer += port->Read(waiting);
    // The oldest text is dropped, as the newest line is the one FindRecord wants.
    if (d.WxBuffer.size() > kMaxWxBuffer) d.WxBuffer.erase(0, d.WxBuffer.size() - kMaxWxBuffer);
  }
  std::string record;
  if (FindRecord(p, record)) {
    d.WxReading = State::WxPhase::Idle;
    d.WxBuffer.clear();
    TakeWxRecord(p, record);
  } else if (now - d.WxReadStart > kWxTimeout_s) {
    d.WxReading = State::WxPhase::Idle;
    d.WxBuffer.clear();
    core::ShowTopLine(p, "    No data from the WX station", 13);
  }
}

void TakeWxRecord(Program& p, const std::string& record) {
  auto& s = p.core;
  int length = static_cast<int>(record.size());
  if (length == kDavisRecord || length == 43 || length == 47 || length == 51) {
    // The own station is current only during the parse; the selection found here is put back
    // afterwards.
    int keep = s.CurStation;
    s.CurStation = 0;
    std::string text = ParseWxStation(p, false, record, p.config.RainUnits, 0);
    s.CurStation = keep;
    auto& own = s.Stations[0];
    own = core::PadTo(Left(core::PadTo(own, 36), 36) + text, core::kRecordWidth);
    core::SetMid(own, core::rec::kStamp, s.ZuluStamp);
  } else if (length != 0) {
    core::ShowTopLine(p, Printable(Left(record, 68)), 13);
  }
}

// A time one second ago makes the position beacon due at once.
void RequestEarlyBeacon(Program& p) { p.radio.NextPositionTime = p.platform.Seconds() - 1; }

void EnterWeather(Program& p) {
  auto& s = p.core;
  const bool metric = core::IsOn(p.maps.MetricUnits);
  std::string typed;
  auto ask = [&](const std::string& question, double& number) {
    std::string answer;
    // The question goes in through typed, and what typed holds after the last question becomes the
    // remark in the own status.
    typed = question;
    number = 0;
    core::PromptInput(p, answer, number, typed);
    return answer;
  };
  // The extra half before the floor rounds to the nearest degree: 21 Celsius gives 70.
  auto fahrenheit = [&](double value) { return metric ? std::floor(value * 1.8 + 32.5) : value; };
  double direction = 0, speed = 0, gust = 0, temperature = 0, dew = 0, rain = 0, baro = 0;
  ask("Wind direction", direction);
  if (direction > 360) direction = 0;
  ask("Sustained Wind speed", speed);
  if (metric) speed /= 1.61;
  ask("GUST Wind speed in last 5 mins", gust);
  if (metric) gust /= 1.61;
  ask("Temperature", temperature);
  std::string dew_answer = ask("DewPoint", dew);
  std::string dew_field;
  // Both values are compared as typed, in the same unit, before conversion. An unanswered dew
  // point, or one not below the temperature, leaves the field out.
  if (!dew_answer.empty() && dew < temperature) dew_field = "d" + Digits3(fahrenheit(dew));
  std::string rain_answer =
      ask("Rain (100ths) in last hour (If SNOW then INCHES(CM) & end with S)", rain);
  std::string rain_field;
  char letter = 'r';
  // A closing S turns rain into snow: "2S" gives "s002", while "5" gives "r005".
  if (!rain_answer.empty() && rain_answer.back() == 'S') {
    rain_answer.pop_back();
    letter = 's';
  }
  if (!rain_answer.empty()) rain_field = letter + core::Right("00" + rain_answer, 3);
  ask("Barometer in tenths of Millibars ", baro);
  std::string baro_field = baro > 9000 ? "b" + FixedNumber(baro, 5) : std::string();

  auto& own = s.Stations[0];
  own = core::PadTo(own, core::kRecordWidth);
  core::SetMid(own, core::rec::kKind, "@" + s.ZuluStamp);
  core::SetMid(own, core::rec::kSymTable, "M");
  core::SetMid(own, core::rec::kSymCode,
               "_" + Digits3(direction) + "/" + Digits3(speed) + "g" + Digits3(gust) + "t" +
                   Digits3(fahrenheit(temperature)));
  // Wind, gust and temperature take 16 columns from the symbol code on, so these fields start at
  // 53. Padding to 28 covers what an earlier, longer entry left there.
  core::SetMid(own, 53, core::PadTo(dew_field + rain_field + baro_field + "/dos Manual   ", 28));

  double unused = 0;
  ask("Enter any other WX conditions: ", unused);
  auto& status = s.Heard[0];
  // The first ten columns of the status record are kept; everything after them is written anew.
  status = core::PadTo(
      Left(core::PadTo(status, 10), 10) + s.LocalStamp + ">" + s.ZuluStamp + Printable(typed),
      core::kRecordWidth);

  // Both beacons leave at once; the schedule puts the own symbol back after a while.
  auto& r = p.radio;
  double now = p.platform.Seconds();
  r.PositionInterval = 15;
  r.StatusInterval = 15;
  r.NextPositionTime = now;
  r.NextStatusTime = now;
  r.ManualWxTime = now;
}

}  // namespace devices
