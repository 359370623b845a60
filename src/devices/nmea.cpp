#include "devices/nmea.h"

#include <cmath>
#include <string>

#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "decode/packet.h"
#include "decode/report_rows.h"
#include "display/symbols.h"
#include "radio/tnc.h"

namespace devices {

namespace {

using core::Left;
using core::Mid;
using decode::CharAt;
using decode::IsDigit;

constexpr int kLastScanColumn = 138;
constexpr double kFeetPerMetre = 3.2804;
constexpr double kMphPerKnot = 1.151;
constexpr double kKphPerMph = 1.609;
// Seconds after a GGA or GLL fix during which a VTG line still counts as its companion.
constexpr double kCompanion_s = 2.2;
// A shared port handed to the GPS goes back to the TNC after this long without a fix.
constexpr double kHspGpsTimeout_s = 5;
// The second port's line buffer; a GPS that never ends a line cannot grow it without end.
constexpr size_t kMaxGpsLine = 512;
constexpr double kDay_s = 86400;

// The clock starts again at midnight, so a negative difference means the day has turned: 5 now
// against 86395 then gives 10.
double SinceOnClock(double now, double since) {
  double passed = now - since;
  return passed < 0 ? passed + kDay_s : passed;
}

// The field from column up to the next comma (or the line's end).
std::string FieldAt(const std::string& line, int column) {
  int comma = core::InStr(line, ",", column);
  return comma > 0 ? Mid(line, column, comma - column) : Mid(line, column);
}

// "ddmm.mm" (degree_digits 2) or "dddmm.mm" (3): digits, the point, at least one decimal;
// shorter decimals are padded, longer ones cut, as the record keeps two.
bool MinutesField(std::string field, int degree_digits, double max_degrees, std::string& out) {
  // The point's 1-based column: 5 for latitude, 6 for longitude. A field refused by the first test
  // leaves out untouched, so the caller still has the raw text to show.
  int point = degree_digits + 3;
  if (static_cast<int>(field.size()) < point + 1 || field[static_cast<size_t>(point - 1)] != '.')
    return false;
  while (static_cast<int>(field.size()) < point + 2) field += '0';
  out = Left(field, point + 2);
  for (int i = 1; i <= point + 2; ++i)
    if (i != point && !IsDigit(CharAt(out, i))) return false;
  // The limit itself passes but nothing beyond it: 9000.00 is a latitude, 9000.01 is not.
  double degrees = core::Val(Left(out, degree_digits));
  double minutes = core::Val(Mid(out, degree_digits + 1));
  return minutes < 60 && degrees + minutes / 60 <= max_degrees;
}

bool OwnStation(const Program& p) { return p.core.CurStation == 0; }

void Capture(Program& p, const std::string& call, const std::string& sentence) {
  auto& c = p.config;
  if (!c.NmeaCapture) return;
  // The first write that fails ends the capture, so a full disk is not tried again with each
  // sentence.
  if (p.platform.Disk().AppendLines(c.NmeaCaptureName, {core::PadTo(call, 9) + sentence}) !=
      core::FileStatus::Ok)
    c.NmeaCapture = false;
}

// The own course and speed over the map's corner.
void ShowOwnSpeed(Program& p, const std::string& course, const std::string& speed) {
  // Knots become whole miles per hour before any metric conversion: 10 knots gives 11, and less
  // than one mile per hour draws nothing.
  double value = std::floor(core::Val(speed) * kMphPerKnot);
  std::string unit = "MPH ";
  if (core::IsOn(p.maps.MetricUnits)) {
    value *= kKphPerMph;
    unit = "KPH ";
  }
  if (value <= 0) return;
  core::Locate(p, 4, 2);
  core::Print(p, course + " @" + core::PrintedNumber(value) + unit);
  int rows = p.core.RowHeight;
  p.platform.Screen().Box(0, 3 * rows, 99, 4 * rows, 14);
}

// Altitude sentences: "/A=" + feet from column 63 of the station's record.
void AltitudeSentence(Program& p, const std::string& line, int k, int& column) {
  auto& s = p.core;
  // GLB has its number three columns further on, so k and column shift together before start is
  // worked out.
  if (Mid(line, k + 4, 3) == "GLB") {
    k += 3;
    column += 3;
  }
  // With k 0, "$PGRMZ,246,f" has its number at column 8 and its unit at 12, where NextField leaves
  // column; the record gets "/A=000246".
  int start = k + 8;
  column = start;
  bool error = false;
  NextField(p, line, column, error);
  if (error || s.CurStation < 0 || s.CurStation > s.StationCount) return;
  double feet = core::Val(Mid(line, start));
  if (std::toupper(static_cast<unsigned char>(CharAt(line, column))) == 'M') feet *= kFeetPerMetre;
  std::string text = "/A=" + core::FixedNumber(std::floor(feet), 6);
  core::SetMid(s.Stations[static_cast<size_t>(s.CurStation)], 63, text);
}

}  // namespace

void NextField(Program& p, const std::string& line, int& column, bool& error) {
  if (column >= 1 && column <= kLastScanColumn) {
    int comma = core::InStr(line, ",", column);
    if (comma > 0) {
      column = comma + 1;
    } else {
      // With no comma left the column stays where it was, so a later read sees the same field
      // again and only error tells the caller.
      error = true;
    }
    // Column has already moved on to the empty field, so later calls keep step with the sentence.
    if (CharAt(line, column) == ',') error = true;
  } else {
    error = true;
    p.core.PacketTrace = "NoComma?";
    column = 1;
  }
}

void NmeaLatLon(Program& p, const std::string& line, int& column, std::string& position,
                bool& error) {
  // Each step lands on the first character of a field. Error gathers over all four steps and keeps
  // what the caller passed in.
  NextField(p, line, column, error);
  std::string lat_field = FieldAt(line, column);
  std::string lat = Left(lat_field, 7);
  NextField(p, line, column, error);
  std::string lat_hemi = Mid(line, column, 1);
  NextField(p, line, column, error);
  std::string lon_field = FieldAt(line, column);
  std::string lon = Left(lon_field, 8);
  NextField(p, line, column, error);
  std::string lon_hemi = Mid(line, column, 1);
  // Text that is no position (a void fix's empty fields, a spliced line) never reaches a
  // record: the plot and the beacon would carry it.
  if (!MinutesField(lat_field, 2, 90, lat) || !MinutesField(lon_field, 3, 180, lon) ||
      (lat_hemi != "N" && lat_hemi != "S") || (lon_hemi != "E" && lon_hemi != "W"))
    error = true;
  // Padding holds the parts to 7, 1, 1, 8 and 1 characters, which puts the slash at index 8, where
  // ParseNmea writes the symbol's table character.
  position = core::PadTo(lat, 7) + core::PadTo(lat_hemi, 1) + "/" + core::PadTo(lon, 8) +
             core::PadTo(lon_hemi, 1);
  if (error && OwnStation(p)) {
    std::string shown;
    for (char c : Left(position, 19) + "    ")
      shown += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    core::ShowTopLine(p, "BAD NMEA L/L: " + shown, 11);
  }
}

void GpsTimeStamp(Program& p, const std::string& line, int& column, std::string& stamp) {
  auto& gps = p.devices;
  int comma = core::InStr(line, ",", column);
  if (comma == 0) {
    // Eight characters like a good stamp, so the columns after it in the record do not move.
    stamp = "*******/";
    return;
  }
  column = comma + 1;
  std::string time = Mid(line, column, 6);
  bool digits = time.size() == 6;
  for (char c : time) digits = digits && IsDigit(c);
  if (!digits) {
    // An empty time field (no fix yet) would put the next fields into the stamp.
    stamp = "*******/";
    return;
  }
  // Day 09 and time 123519 give "@091235z"; the seconds are dropped.
  stamp = Left("@" + Left(p.core.ZuluStamp, 2) + Left(time, 4) + "z  ", 8);
  if (core::IsOn(gps.GpsTimeSync)) {
    gps.GpsTimeSync = core::kOff;
    // The hour stays the PC's, since the sentence carries UTC and the PC may run on local time.
    int hour = static_cast<int>(core::Val(Left(p.platform.TimeText(), 2)));
    int minute = static_cast<int>(core::Val(Mid(time, 3, 2)));
    int second = static_cast<int>(core::Val(Mid(time, 5, 2)));
    if (minute < 60 && second < 60) {
      p.platform.SetTimeOfDay(hour, minute, second);
      core::ShowTopLine(p, "* PC now locked to GPS mins *", 14);
      core::SendMorse(p, "OK");
    }
  }
}

void ParseNmea(Program& p, std::string& line, int k, const std::string& call) {
  auto& s = p.core;
  auto& gps = p.devices;
  const auto& c = p.config;
  s.WhereAmI = "In NMEA";
  std::string marker = k > 4 ? "/raw*" : "/VORN";

  core::FindStation(p, call);
  if (s.CurStation < 0) core::NewStation(p, call);
  std::string symbol = "/>";
  if (s.CurStation == 0) {
    symbol =
        Mid(s.Stations[0], core::rec::kSymTable, 1) + Mid(s.Stations[0], core::rec::kSymCode, 1);
  } else if (s.CurStation > 0) {
    symbol = display::SymbolFromCall(p, call, p.decode.DestCall, s.CurStation);
  }
  symbol = core::PadTo(symbol, 2);

  std::string type = Mid(line, k + 4, 3);
  if (s.PacketTrace != "LN2:") s.PacketTrace = type + ":";
  int column = k + 7;
  bool taken = false;
  bool bad_position = false;
  bool bad_course = false;
  std::string stamp = "*******/";
  std::string position;
  std::string course_speed;
  std::string fix;
  std::string altitude;
  std::string course = "000", speed = "000";
  const bool own = OwnStation(p);

  if (type == "RMZ" || type == "GLB") {
    AltitudeSentence(p, line, k, column);
  } else if (type == "GGA" && !gps.GpsInProgress && (c.GpsSentence >= 0 || !own)) {
    gps.GpsInProgress = true;
    taken = true;
    course_speed = "GGA/NUL";
    GpsTimeStamp(p, line, column, stamp);
    NmeaLatLon(p, line, column, position, bad_position);
    if (bad_position) {
      gps.GpsInProgress = false;
      fix = "/Bad Lat/Long";
    } else {
      fix = CharAt(line, column + 2) == '1' ? "/good GGA FIX" : "/Last gps fix";
      if (static_cast<int>(line.size()) > column + 7) {
        int at = column + 7;
        bool bad_altitude = false;
        NextField(p, line, at, bad_altitude);
        int start = at;
        NextField(p, line, at, bad_altitude);
        if (!bad_altitude && CharAt(line, start) != ',') {
          double feet = core::Val(Mid(line, start));
          if (CharAt(line, at) == 'M') feet *= kFeetPerMetre;
          std::string text = core::LTrim(core::NumberText(feet));
          int point = core::InStr(text, ".");
          if (point > 0) text = Left(text, point - 1);
          altitude = "/A=" + core::Right("000000" + text, 6);
        }
      } else {
        fix = "/PACCOMM  3.1";
      }
    }
  } else if (type == "GLL" && !gps.GpsInProgress && (c.GpsSentence >= 0 || !own)) {
    gps.GpsInProgress = true;
    taken = true;
    fix = "/Last GLL fix";
    stamp = "@" + s.ZuluStamp;
    course_speed = "GLL/NUL";
    NmeaLatLon(p, line, column, position, bad_position);
    if (Mid(line, k + 2, 2) == "LC") {
      fix = "/Last LOR fix";
      s.PacketTrace = "LOR:";
    }
    if (bad_position) gps.GpsInProgress = false;
  } else if (type == "VTG" && gps.GpsInProgress && (c.GpsSentence >= 0 || !own)) {
    gps.GpsComplete = true;
    if (s.CurStation >= 0 && SinceOnClock(p.platform.Seconds(), s.GpsPendingTime) < kCompanion_s &&
        s.GpsPendingSlot == s.CurStation) {
      NextField(p, line, column, bad_course);
      course = Mid(line, column, 3);
      for (int i = 0; i < 4; ++i) NextField(p, line, column, bad_course);
      speed = Mid(line, column, 3);
      if (!bad_course) {
        if (own && core::Val(speed) > 2) gps.OwnHeading = core::Val(course);
        course_speed = course + "/" + speed;
        if (own && core::IsOn(s.QrtMode)) course_speed = Left(course_speed, 4) + "QRT";
      } else {
        course_speed = "VTG/ERR";
      }
      gps.GpsPendingRecord = core::PadTo(gps.GpsPendingRecord, core::kRecordWidth);
      core::SetMid(gps.GpsPendingRecord, core::rec::kComment, core::PadTo(course_speed, 7));
      p.decode.Plot.GpsLineDone = true;
    }
  } else if (type == "RMC" && (c.GpsSentence <= 0 || !own)) {
    taken = true;
    gps.GpsComplete = true;
    fix = "/good RMC Fix";
    GpsTimeStamp(p, line, column, stamp);
    NextField(p, line, column, bad_position);
    if (CharAt(line, column) == 'V') fix = "/old RMC fix";
    NmeaLatLon(p, line, column, position, bad_position);
    NextField(p, line, column, bad_course);
    speed = Mid(line, column, 3);
    NextField(p, line, column, bad_course);
    course = Mid(line, column, 3);
    if (!bad_course) {
      if (own && core::Val(speed) > 2) gps.OwnHeading = core::Val(course);
      course_speed = course + "/" + speed;
    } else {
      course_speed = "NUL/NUL";
    }
  } else if (type == "HDM" && own) {
    // Another station's compass is not ours.
    NextField(p, line, column, bad_course);
    std::string heading = Mid(line, column, 3);
    if (!bad_course) {
      core::SetMid(s.Stations[0], core::rec::kComment, heading);
      gps.OwnHeading = core::Val(heading);
    }
  }

  // Closing steps.
  if (taken || gps.GpsComplete) Capture(p, call, Mid(line, k + 1));
  if (taken && !bad_position) {
    if (own && core::IsOn(s.QrtMode)) course_speed = Left(course_speed, 4) + "QRT";
    if (marker == "/raw*") stamp[0] = '/';
    position[8] = symbol[0];
    std::string record = core::PadTo(call, 9) + " " + stamp + position + std::string(36, ' ');
    core::SetMid(record, core::rec::kSymCode,
                 symbol.substr(1, 1) + core::PadTo(course_speed, 7) + marker + fix + altitude);
    // Control characters of a damaged line stay out of the record; the call stays as the
    // table knows it, since the station is found again by it.
    for (size_t i = core::rec::kCallLen; i < record.size(); ++i)
      if (static_cast<unsigned char>(record[i]) < 32) record[i] = ' ';
    record = core::PadTo(record, core::kRecordWidth);
    if (type == "RMC") {
      s.NewRecord = record;
      p.decode.Plot.PositionChanged = true;
    } else {
      if (s.GpsPendingTime != 0 && s.GpsPendingSlot >= 0) {
        p.decode.Plot.SecondSlot = s.GpsPendingSlot;
        p.decode.Plot.SecondRecord = gps.GpsPendingRecord;
      }
      gps.GpsPendingRecord = record;
      s.GpsPendingTime = p.platform.Seconds();
      s.GpsPendingSlot = s.CurStation;
      gps.GpsPending = true;
    }
    p.maps.QthHintPending = false;
    core::ShowNotice(p, "Got good " + type + " fix...", 10);
  }
  if (c.HspGps != 0 && gps.GpsComplete) {
    radio::SwitchHsp(p, false);
    core::ShowNotice(p, "Got complete " + type + " fix...", 10);
    radio::FlushTnc(p);
  }
  if (s.CurPage == "VIEW") p.decode.Reports.ViewMarker = 3;
  if (gps.GpsComplete && own) ShowOwnSpeed(p, course, speed);
  s.WhereAmI = "Finished NMEA";
}

void OwnGpsLine(Program& p, const std::string& line) {
  auto& s = p.core;
  auto& gps = p.devices;
  if (core::IsOn(gps.GpsOff)) return;
  bool waiting = gps.GpsPending && s.GpsPendingSlot >= 0 && s.GpsPendingSlot <= s.StationCount;
  std::string copy = line;
  // A new fix starts with both flags clear. The VTG branch must leave them alone, because
  // ParseNmea takes VTG only while GpsInProgress is set.
  if (!gps.GpsPending && CharAt(line, 1) == '$' && CharAt(line, 7) == ',') {
    s.CurStation = 0;
    gps.GpsInProgress = false;
    gps.GpsComplete = false;
    ParseNmea(p, copy, 0, Left(s.Stations[0], 9));
  } else if (waiting && Mid(line, 4, 4) == "VTG,") {
    s.PacketTrace = "LN2:";
    s.CurStation = s.GpsPendingSlot;
    ParseNmea(p, copy, 0, Left(s.Stations[static_cast<size_t>(s.CurStation)], 9));
  }
}

void ToggleNmeaCapture(Program& p) {
  auto& c = p.config;
  if (c.NmeaCapture) {
    core::ShowTopLine(p, "CLOSING FILE " + c.NmeaCaptureName, 14);
    core::AlertSound(p, 2);
    c.NmeaCapture = false;
    return;
  }
  const std::string& local = p.core.LocalStamp;
  // A LocalStamp beginning 091435 gives "logs\NMEA1435.09".
  c.NmeaCaptureName = "logs\\NMEA" + Mid(local, 3, 4) + "." + Left(local, 2);
  core::ShowTopLine(p, "OPENING NMEA FILE: " + c.NmeaCaptureName, 14);
  c.NmeaCapture =
      core::FileOk(p, p.platform.Disk().WriteLines(c.NmeaCaptureName, {}), c.NmeaCaptureName);
}

void RequestGpsTimeSync(Program& p) { p.devices.GpsTimeSync = core::kOn; }

void GpsTick(Program& p) {
  auto& c = p.config;
  auto& r = p.radio;
  auto& gps = p.devices;
  double now = p.platform.Seconds();
  if (c.HspGps != 0 && c.GpsPortMode != 0 && !core::IsOn(gps.GpsOff) && r.TncDevice) {
    // DTR set means the TNC has the port.
    bool on_tnc = (r.ModemControl & radio::kDtrBit) != 0;
    if (on_tnc && SinceOnClock(now, r.HspReturnTime) > c.GpsPeriod) {
      radio::SwitchHsp(p, true);
    } else if (!on_tnc && SinceOnClock(now, r.HspSwitchTime) > kHspGpsTimeout_s) {
      radio::SwitchHsp(p, false);
    }
  }
  // A weather station on the second port is read by WxTick; reading here too would take its bytes.
  if (!core::IsOn(r.GpsOnPort2) || c.WxOnPort2 != 0) return;
  auto* port = radio::Port2(p);
  if (!port) return;
  int waiting = port->BytesWaiting();
  if (waiting <= 0) return;
  gps.Port2Buffer += port->Read(waiting);
  bool any = false;
  for (;;) {
    // CR LF ends a line twice, and the empty second piece is skipped. Text after the last line end
    // waits in the buffer for a later pass.
    size_t end = gps.Port2Buffer.find_first_of("\r\n");
    if (end == std::string::npos) break;
    std::string line = gps.Port2Buffer.substr(0, end);
    gps.Port2Buffer.erase(0, end + 1);
    if (line.empty()) continue;
    p.core.LastRxTime = now;
    OwnGpsLine(p, line);
    // Run after each line, since the next sentence may overwrite NewRecord.
    decode::RunPlotRequests(p);
    any = true;
  }
  if (gps.Port2Buffer.size() > kMaxGpsLine) gps.Port2Buffer.clear();
  if (any) decode::ShowPacketReports(p);
}

}  // namespace devices
