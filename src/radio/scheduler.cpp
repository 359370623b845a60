#include "radio/scheduler.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/navigation.h"
#include "messaging/outgoing.h"
#include "objects/objects.h"
#include "radio/exchange.h"
#include "radio/paths.h"
#include "radio/tnc.h"

namespace radio {

namespace {

// Mean growth per send: GrownInterval spreads each factor by a quarter either way, so 2.1 means
// 1.85 to 2.35.
constexpr double kStatusFactor = 2.1;
constexpr double kPositionFactor = 1.9;
constexpr double kObjectFactor = 1.7;
constexpr double kObjectCountdown_s = 600;
constexpr double kTempSymbol_s = 1800;
constexpr double kWarningPause_s = 0.2;
constexpr double kMissingDigi_s = 13;
constexpr double kDigiHeard_s = 23;
constexpr double kLoadWindow_s = 600;
constexpr int kXmtGap_s = 8;

// The marker lasts for one round: ScheduleTick clears LastKey once the senders have looked at it.
bool Forced(const Program& p) { return p.stations.LastKey == "X"; }

bool GpsInUse(const Program& p) {
  return core::IsOn(p.radio.GpsOnPort2) || p.config.GpsPortMode != 0;
}

std::string& OwnRecord(Program& p) {
  auto& record = p.core.Stations[0];
  // Padding to full width keeps the fixed-column reads and writes in bounds. The reference leads
  // into the station table, so a caller's edits change the stored record.
  if (record.size() < core::kRecordWidth) record = core::PadTo(record, core::kRecordWidth);
  return record;
}

void DrawWarning(Program& p, const std::vector<std::string>& lines) {
  const int first = 7;
  const int col = 17;
  for (size_t i = 0; i < lines.size(); ++i) {
    core::Locate(p, first + static_cast<int>(i), col);
    core::Print(p, lines[i]);
  }
  size_t width = 0;
  for (const auto& line : lines) width = std::max(width, line.size());
  // Text cells are 8 pixels wide and columns count from 1: a longest line of 50 characters at
  // column 17 gives a box from x = 126 to x = 529.
  int x0 = (col - 1) * 8 - 2;
  int x1 = (col - 1 + static_cast<int>(width)) * 8 + 1;
  int y0 = core::RowTop(p, first) - 2;
  int y1 = core::RowTop(p, first + static_cast<int>(lines.size())) + 1;
  p.platform.Screen().Box(x0, y0, x1, y1, 12);
  core::SendMorse(p, "?");
}

// The copy of a beacon or reply on the other port of a dual-port TNC.
void SendOnOtherPort(Program& p, const std::string& text) {
  // The text is prefixed with the switch to the port not in use, and the last write selects the
  // current port again, so that later packets stay on it. With DualPort 1 and HF off, "~a" and the
  // text go out, then "|A".
  const std::string vhf = "|A";
  std::string other = p.config.DualPort == 1 ? "~a" : "|0";
  bool hf = core::IsOn(p.config.HfMode);
  WriteTnc(p, (hf ? vhf : other) + text);
  TncPause(p, kCommandPause);
  WriteTnc(p, hf ? other : vhf);
}

// Turns every due time into a count from midnight, as the clock has just turned back.
void RebaseAtMidnight(Program& p) {
  auto& r = p.radio;
  auto& c = p.config;
  auto& s = p.core;
  // A due time such as 86390 would otherwise hold the beacon back for nearly the whole new day.
  r.NextStatusTime = r.StatusInterval;
  r.NextPositionTime = r.PositionInterval;
  // Every outgoing line, not only the first ten: a line left on the old day's time would
  // wait until the clock came round to it again.
  for (size_t i = 1; i < c.NextMsgTime.size(); ++i) c.NextMsgTime[i] = c.MsgInterval[i];
  // StationTxCount holds the object's current interval in seconds, not a number of transmissions;
  // SendObject stores it there.
  for (int slot = 1; slot <= s.StationCount && slot <= core::kMaxStations; ++slot)
    s.StationNextTx[static_cast<size_t>(slot)] = s.StationTxCount[static_cast<size_t>(slot)];
  // The dated daily backup is written by the backup timer, which sees the same midnight.
}

bool IsObjectKind(char kind) { return kind == '+' || kind == '_' || kind == '>'; }

// A due time counts from when the packet went out: with the traffic queued, it moves on by
// the time the traffic ahead of it takes.
template <class T>
void CountFromSend(Program& p, T& due) {
  if (!Queueing(p) || !ExchangeBusy(p)) return;
  double queued_at = p.platform.Seconds();
  QueueCall(p, [&due, queued_at](Program& p) {
    double late = p.platform.Seconds() - queued_at;
    // Past midnight the due times were counted from midnight again.
    if (late > 0) due = static_cast<T>(due + late);
  });
}

void GrowInterval(Program& p, double& interval, double factor, double cap_multiplier, bool capped,
                  double& due) {
  // A network station speaks for a whole net: its packets count as three hops.
  int hops = p.config.NetMode == -1 ? 3 : HopCount(p.config.DigiPath);
  double ceiling = IntervalCeiling(hops, p.config.MaxInterval);
  interval = GrownInterval(interval, factor, cap_multiplier, capped, ceiling, p.platform.Random());
  due = p.platform.Seconds() + interval;
}

}  // namespace

// --- pure decisions -----------------------------------------------------------------------

int HopCount(const std::string& path) {
  int b = core::InStr(path, "/");
  if (b == 0) b = static_cast<int>(path.size());
  int hops = 0;
  // The first pass counts the hop that has no comma before it, so an empty path gives 1. For
  // "A,B/C,D" the slash is at 4: the comma at 2 counts, the one at 6 ends the loop, and the result
  // is 2.
  for (int at = 1; at != 0 && at <= b + 1; at = core::InStr(path, ",", at + 1)) ++hops;
  return hops;
}

double IntervalCeiling(int hops, double max_interval) {
  // One hop gives 600, two give 900 and three 1350, unless max_interval is lower.
  double ceiling = hops > 1 ? 450.0 * hops : 600.0;
  return std::min(ceiling, max_interval);
}

double GrownInterval(double interval, double factor, double cap_multiplier, bool capped,
                     double ceiling, double r) {
  // The added 2 seconds let even a zero interval grow. With factor 1.9 and r = 0.5, 4 becomes 9.6
  // and then 20.24. The cap comes after the random part, so a settled interval sits exactly on it.
  double grown = 2 + interval * (factor - 0.25 + r / 2);
  if (capped && grown > cap_multiplier * ceiling) grown = cap_multiplier * ceiling;
  return grown;
}

std::vector<std::string> PathWarning(const std::string& path, bool hf, int dual_port) {
  // The comma is part of the search, so GATE counts only when another hop follows it. Positions
  // count from 1, and a gateway near the start of the path draws no warning.
  int gate = core::InStr(path, "GATE,");
  if (hf) {
    if (core::InStr(path, "ECHO") > 0)
      return {" You have ECHO in your HF path!  Every packet from ",
              " your station  will be  REPEATED by  ALL  stations ",
              " Nationwide!   This is BAD!    PLEASE RE-CONSIDER! "};
    if (gate > 9)
      return {" Do you really need to digipeat on HF?.  This cuts ",
              " this very  precious  channel  capacity  in  HALF! "};
    return {};
  }
  if (gate > (dual_port == 0 ? 9 : 22))
    return {" You have GATE in your VHF path!  This is bad!  HF ",
            " is 4 times slower and there are 200 TIMES more of ",
            " YOU. This will totally kill the HF net nationwide "};
  return {};
}

bool PositionChanged(const std::string& previous, const std::string& packet) {
  // The position starts after the type character, or after the type and the time stamp;
  // course and speed (7 characters) lie between the symbol and the comment.
  auto parts = [](const std::string& text) {
    int at = !text.empty() && (text[0] == '=' || text[0] == '!') ? 2 : 9;
    // For an untimed packet this compares characters 2 to 20 and everything from 28 on. A change
    // in course or speed alone is therefore no change, and the interval goes on growing.
    return std::pair{core::Mid(text, at, 19), core::Mid(text, at + 26)};
  };
  return parts(previous) != parts(packet);
}

std::string CountdownCode(double seconds_left) {
  double t = std::floor(seconds_left);
  if (t < 0) return "--";
  int whole = static_cast<int>(t);
  if (whole < 60) return core::PadTo(std::to_string(whole), 2);
  std::string minute_digit = std::to_string(whole / 60 % 10);
  if (whole < 600) return minute_digit + "m";
  // The mark gives the tens of minutes and the digit the minutes: 754 s is 12 minutes, shown as
  // '2. From 3000 s on there is one mark for all, so 50 and 60 minutes look the same.
  char mark = whole < 1200   ? '\''
              : whole < 1800 ? '"'
              : whole < 2400 ? static_cast<char>(240)
              : whole < 3000 ? 'f'
                             : static_cast<char>(175);
  return std::string(1, mark) + minute_digit;
}

int XmtWait(double now, double last_xmt) {
  // The absolute difference covers midnight: with the last command at 86390 and the clock at 5,
  // the gap counts as long past instead of giving a huge wait. Fractions are dropped, so 3.6 s
  // elapsed leaves 5 to wait.
  int e = static_cast<int>(std::fabs(now - last_xmt));
  return kXmtGap_s - e;
}

// --- sending --------------------------------------------------------------------------------

void BackOff(Program& p, double& interval, double factor, double cap_multiplier, bool capped,
             double& due) {
  GrowInterval(p, interval, factor, cap_multiplier, capped, due);
  CountFromSend(p, due);
}

void SendToTnc(Program& p, SendKind kind, const std::string& text) {
  const bool dozing = p.core.ScreenDozing;
  if (!dozing) {
    InOrder(p, [](Program& p) {
      core::ShowNotice(p, "Sending to TNC ", 14);
      core::AlertSound(p, 13);
    });
  }
  if (kind == SendKind::kBeacon && !dozing) {
    PauseInOrder(p, kWarningPause_s);
    auto warning = PathWarning(p.config.DigiPath, core::IsOn(p.config.HfMode), p.config.DualPort);
    // A warning never holds the packet back.
    if (!warning.empty()) InOrder(p, [warning](Program& p) { DrawWarning(p, warning); });
  }
  std::string line = core::RTrim(text);
  // A network station has no TNC of its own: the line reads as a packet monitored from it.
  if (p.config.NetMode == -1) WriteTnc(p, OwnCall(p) + ">AIR:");
  WriteTnc(p, line);
  TncPause(p, kCommandPause);
  // A single-port TNC has no other port to copy to.
  if (kind != SendKind::kOnce && core::IsOn(p.config.TwoPortMode) && p.config.DualPort != 0)
    SendOnOtherPort(p, line);
  InOrder(p, [](Program& p) { p.radio.LastTxTime = p.platform.Seconds(); });
}

void ScheduleTick(Program& p) {
  auto& r = p.radio;
  double now = p.platform.Seconds();
  // A negative LastTickTime means there was no earlier tick, so the first one never re-bases.
  if (r.LastTickTime >= 0 && now < r.LastTickTime) RebaseAtMidnight(p);
  r.LastTickTime = now;
  // Without a TNC nothing goes out unless forced (the flags row switches XMT off then).
  bool tnc = core::IsOn(p.config.TncEnabled) || p.config.NetMode == -1;
  if ((core::IsOn(p.core.XmtEnabled) && tnc) || Forced(p)) {
    SendStatus(p);
    SendPosition(p);
    SendObjects(p);
    messaging::SendMessages(p, "");
  }
  // Must follow the senders, which each read the marker; left standing, it would force every later
  // tick too.
  p.stations.LastKey.clear();
  if (maps::OnMapPage(p) && core::IsOn(p.config.RedrawOn) && p.config.RedrawPeriod > 0 &&
      std::fabs(now - r.LastMapRedrawTime) > p.config.RedrawPeriod) {
    r.LastMapRedrawTime = now;
    maps::RedrawMap(p);
  }
}

void SendStatus(Program& p) {
  auto& r = p.radio;
  const bool forced = Forced(p);
  if (!forced && !(p.platform.Seconds() > r.NextStatusTime)) return;
  const std::string& heard = p.core.Heard[0];
  // The packet begins at column 18, but the status text proper begins at 26, and only that part is
  // tested for "NONE" or blank.
  std::string packet = core::RTrim(core::Mid(heard, 18));
  // "NONE" (or no text at all) sends nothing; the back-off keeps the count-down cycling.
  bool none =
      core::UCase(core::Mid(heard, 26, 4)) == "NONE" || core::Trim(core::Mid(heard, 26)).empty();
  if (!none) {
    if (!forced && r.TncDevice) RefreshTnc(p);
    SendToTnc(p, SendKind::kBeacon, packet);
  }
  // Unlike a position or an object, a forced status also moves its due time and lengthens its
  // interval.
  BackOff(p, r.StatusInterval, kStatusFactor, 1, true, r.NextStatusTime);
}

void SendPosition(Program& p) {
  auto& r = p.radio;
  auto& c = p.config;
  // These modes send no position of their own, not even when forced.
  if (c.NetMode == -1 || c.GpsPortMode == 99) return;
  const bool forced = Forced(p);
  double now = p.platform.Seconds();
  if (!forced && !(now > r.NextPositionTime)) return;
  SelectPath(p, 1);
  std::string& record = OwnRecord(p);
  double speed = 0;
  // Columns 38 to 44 are read as course, slash and speed: "088/036" gives 36. A "%" in the speed
  // columns, or a "P" at column 38, means the field holds something else, and the speed counts as
  // 0.
  if (core::Mid(record, 41, 1) == "/" && core::InStr(core::Mid(record, 42, 3), "%") == 0)
    speed = core::Val(core::Mid(record, 42, 3));
  if (core::Mid(record, 38, 1) == "P") speed = 0;
  const bool fixed = !GpsInUse(p) || core::IsOn(p.devices.GpsOff);
  std::string trimmed = core::RTrim(record);
  std::string tail = core::Right(trimmed, 3);
  char symbol = record[core::rec::kSymCode - 1];
  // Weather reports are recognised by the record's last three characters, for one ending together
  // with the symbol. They keep the time-stamped form even from a fixed station.
  bool weather_report = tail == "UII" || tail == "U2k" || tail == "Dvs" || tail == "Max" ||
                        (tail == "ual" && (symbol == '_' || symbol == 'W'));
  std::string packet;
  if (fixed && speed == 0 && !weather_report) {
    // The stamp goes into the stored record only; the packet takes "=" and the text from column
    // 19, past kind and stamp. Moving stations and weather reports are sent from column 11, with
    // both.
    core::SetMid(record, core::rec::kKind, "@" + p.core.ZuluStamp);
    packet = "=" + core::Mid(record, 19);
  } else {
    packet = core::Mid(record, 11);
  }
  packet = core::RTrim(packet);
  if (maps::OnMapPage(p)) display::DrawStation(p, 0, display::kNormalColour);
  // An unknown position is never sent; the back-off still runs.
  if (core::Mid(record, 19, 4) != "0000") SendToTnc(p, SendKind::kBeacon, packet);
  // A change restarts the quick succession. BackOff below grows the 4 at once, so the next beacon
  // follows in about 8.6 to 10.6 seconds, if the ceiling allows.
  if (PositionChanged(r.LastSentPosition, packet)) {
    r.PositionInterval = 4;
    if (GpsInUse(p) || c.WxOnPort2 != 0) r.PositionInterval = c.GpsRate / 2;
  }
  // Zero means no manual weather is active. The packet is already built, so the restored symbol
  // first appears in the next one, which then counts as changed and restarts the interval.
  if (r.ManualWxTime != 0 && std::fabs(now - r.ManualWxTime) > kTempSymbol_s) {
    core::SetMid(record, core::rec::kSymCode, "/");
    r.ManualWxTime = 0;
  }
  // A forced position is an extra one: the regular due time stays as it was.
  if (!forced) BackOff(p, r.PositionInterval, kPositionFactor, 1, true, r.NextPositionTime);
  r.LastSentPosition = packet;
}

void SendObjects(Program& p) {
  auto& r = p.radio;
  auto& s = p.core;
  // Worked out afresh on each call: it starts 600 seconds ahead, and SendObject pulls it down to
  // the earliest due time it meets. It serves the count-down display and does not trigger a send.
  r.NextObjectTime = p.platform.Seconds() + kObjectCountdown_s;
  r.ObjectsPresent = false;
  for (int slot = 1; slot <= s.StationCount && slot <= core::kMaxStations; ++slot) {
    const auto& record = s.Stations[static_cast<size_t>(slot)];
    if (record.size() >= 11 && IsObjectKind(record[core::rec::kKind - 1])) SendObject(p, slot);
  }
}

void SendObject(Program& p, int slot) {
  auto& r = p.radio;
  auto& s = p.core;
  if (!core::IsOn(p.config.ObjectsUp)) return;
  if (slot < 1 || slot > core::kMaxStations) return;
  const auto i = static_cast<size_t>(slot);
  r.ObjectsPresent = true;
  double now = p.platform.Seconds();
  double due = s.StationNextTx[i];
  if (due > now && due < r.NextObjectTime) r.NextObjectTime = due;
  const bool forced = Forced(p);
  if (!((core::IsOn(s.XmtEnabled) && now > due) || forced)) return;
  SelectPath(p, 1);
  if (maps::OnMapPage(p)) display::DrawStation(p, slot, display::kNormalColour);
  PauseInOrder(p, 0.4 * (core::IsOn(p.config.HfMode) ? 2 : 1));
  auto& record = s.Stations[i];
  if (record.size() < core::kRecordWidth) record = core::PadTo(record, core::kRecordWidth);
  char kind = record[core::rec::kKind - 1];
  std::string flag = kind == '_' ? "_" : "*";
  if (kind == '>') {
    objects::AdvanceOnTrack(p, record, slot, 0);
    s.StationTxCount[i] = static_cast<int16_t>(std::lround(0.66 * p.config.GpsPeriod));
  }
  std::string packet = ";" + core::Left(record, 9) + flag + core::Mid(record, 12);
  SendToTnc(p, SendKind::kBeacon, packet);
  if (forced) return;
  double interval = s.StationTxCount[i];
  double next = due;
  GrowInterval(p, interval, kObjectFactor, 1, true, next);
  s.StationTxCount[i] = static_cast<int16_t>(std::lround(interval));
  s.StationNextTx[i] = static_cast<float>(next);
  CountFromSend(p, s.StationNextTx[i]);
  r.NextObjectTime = std::min(r.NextObjectTime, next);
}

// --- displays -------------------------------------------------------------------------------

std::string ModeLabel(const Program& p) {
  std::string label;
  int print = p.config.PrintOptions;
  if (print != 0) {
    static const char* const kFlags[] = {" Blns", ",Msgs", ",Obj", ",Sta", ",Trf", ",Wx", ",Pos"};
    label = "PRINT";
    for (int bit = 0; bit < 7; ++bit)
      if (print & (1 << bit)) label += kFlags[bit];
  }
  // From here on each test overwrites the label, so the last one that holds wins and NMEA LOG
  // outranks the rest. Print options 5, bits 0 and 2, would read "PRINT Blns,Obj" if nothing
  // replaced them.
  if (core::IsOn(p.stations.DailySave)) label = "DAILYSAV";
  if (core::IsOn(p.config.SpecialMode)) label = "SPECIAL ";
  if (p.config.NetMode == -1) label = "VivAro  ";
  if (p.config.NetMode == 1) label = "MASTER  ";
  if (p.config.NmeaCapture) label = "NMEA LOG";
  return label;
}

void ShowSchedule(Program& p) {
  auto& r = p.radio;
  auto& s = p.core;
  if (s.ScreenDozing) return;
  if (!core::IsOn(p.config.TncEnabled)) return;
  double now = p.platform.Seconds();
  const bool xmt = core::IsOn(s.XmtEnabled);
  std::string notice = xmt ? "ToGo:" : "OFF! ";
  // The returns above leave a deferred packet pending while the screen dozes or the TNC is
  // switched off. XmtEnabled is not consulted here.
  if (r.DeferredPending) {
    r.DeferredPending = false;
    SendToTnc(p, SendKind::kOnce, r.DeferredPacket);
  }
  notice += "S" + CountdownCode(r.NextStatusTime - now);
  notice += " P" + CountdownCode(r.NextPositionTime - now);
  if (r.ObjectsPresent) notice += " O" + CountdownCode(r.NextObjectTime - now);
  const auto& c = p.config;
  if (p.messaging.MsgsPending) notice += " M" + CountdownCode(p.messaging.NextMessageTime - now);
  core::Locate(p, 1, 56);
  core::Print(p, core::Mid(s.LocalStamp, 3, 4) + (core::IsOn(c.ClockIsZulu) ? "z" : " "));
  core::ShowNotice(p, notice, xmt ? 12 : 13);
  if (s.CurPage == "POS") {
    core::Locate(p, 4, 12);
    core::Print(p, s.ZuluStamp);
  } else if (s.CurPage == "LSL") {
    core::Locate(p, 4, 19);
    core::Print(p, s.ZuluStamp);
  }
  // Once per transmission: did a digipeater repeat what we sent?
  const std::string& tnc_path = r.TncPath;
  if (now - r.LastTxTime > kMissingDigi_s && r.TncDevice && xmt && tnc_path.size() > 7 &&
      core::Mid(tnc_path, 6, 4) != "GATE") {
    // Setting the time an hour ahead shuts this test until the next transmission puts the real
    // time back.
    r.LastTxTime = now + 3600;
    if (now - p.decode.OwnEchoTime > kDigiHeard_s && !core::IsOn(r.DigiCheckOff))
      core::ShowStatusLine(p, " VORN did not see a DIGIpeat of your last packet...  ", 12);
  }
  std::string label = ModeLabel(p);
  if (!label.empty()) {
    std::string banner = core::Left(label, 5) == "PRINT" ? label : " Mode is set to  " + label;
    core::Locate(p, 2, 54);
    // Padding to 27 fills columns 54 to 80, so a shorter banner wipes out a longer one.
    core::Print(p, core::PadTo(banner, 27));
    int top = core::RowTop(p, 2);
    p.platform.Screen().Box((54 - 1) * 8, top, 639, top + core::CellHeight(p) - 1, 14);
  }
}

std::string ControlFlagsText(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  auto on = [](int sw) { return core::IsOn(sw); };
  // Building the text also changes state: with the TNC disabled, transmitting is switched off
  // here, and ScheduleTick relies on that flag.
  if (!on(c.TncEnabled)) s.XmtEnabled = core::kOff;
  std::string t;
  t += on(s.XmtEnabled) ? " XMT " : " xmt ";
  t += on(s.QrtMode) ? "| QRT " : on(c.LogToDisk) ? "| LOG " : "| log ";
  t += on(c.ObjectsUp) ? "|UP" : "|up";
  t += on(c.CmpFlag) ? "|CMP" : "|...";
  t += on(c.DeadReckoning) ? "|DR" : "|dr";
  t += on(c.FreqFlag) ? "|FREQ" : on(p.decode.CwStatus) ? "| CW " : "| cw ";
  // Capitals mostly mean on, but this flag is reversed: lower case shows that FinePosFilter is
  // set.
  t += on(c.FinePosFilter) ? "|pfl" : "|PFL";
  t += on(c.SpecialMode) ? "|*SPCL*" : on(s.OtherFilter) ? "| BCNS " : "| OTHR ";
  t += on(c.TwoPortMode) ? "| 2*" : "|   ";
  t += on(c.HfMode) ? "HF  " : "VHF ";
  t += s.FadeMinutes > 0 ? "|FADE" : "|fade";
  t += "|";
  std::string path = c.NetMode == -1 ? std::string(" ON VIVARO") : c.DigiPath;
  // The first character of the path is dropped, which is why the network text begins with a blank.
  t += core::PadTo(core::Mid(path, 2), 28);
  return t;
}

void ShowControlFlags(Program& p) {
  // Built before the doze check so that its effect on XmtEnabled also happens while the screen is
  // dark.
  std::string text = ControlFlagsText(p);
  if (p.core.ScreenDozing) return;
  const int row = p.core.ScreenRows - 1;
  core::Locate(p, row, 1);
  core::Print(p, core::PadTo(text, 80));
  int top = core::RowTop(p, row);
  p.platform.Screen().Box(0, top, 639, top + core::CellHeight(p) - 1, 12);
}

void ChannelLoad(Program& p) {
  auto& r = p.radio;
  auto& s = p.core;
  double now = p.platform.Seconds();
  double dt = now - r.LoadSampleTime;
  // A clock that turned back, or a sample of 600 seconds or more, gives no figure; a new sample
  // starts below all the same.
  if (dt > 0 && dt < kLoadWindow_s) {
    // Two seconds of channel time for every line received.
    double lines = static_cast<double>(s.PacketCount - r.LoadSampleCount);
    // The 200 is 2 seconds times 100 percent: 15 lines in 60 seconds make 50. The result can
    // exceed 100.
    int load = static_cast<int>(std::floor(lines * 200 / dt));
    int colour = load > 90 ? 12 : load > 60 ? 14 : 10;
    if (load > 30 && !s.ScreenDozing) {
      const int row = s.ScreenRows - 2;
      core::Locate(p, row, 62);
      core::Colour(p, colour);
      core::Print(p, " Channel Load" + core::NumberText(load) + "%");
      core::Colour(p, p.config.DefaultTextColour);
      int top = core::RowTop(p, row);
      p.platform.Screen().Box(488, top, 639, top + core::CellHeight(p) - 1, colour);
    }
  }
  // PacketCount keeps counting from the start; the sample remembers where it began.
  r.LoadSampleTime = now;
  r.LoadSampleCount = s.PacketCount;
}

void SampleChannelLoad(Program& p) { ChannelLoad(p); }

}  // namespace radio
