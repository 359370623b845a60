/*
 * Runs the weather menu and tests reports against the operator's limits. WxKey calls WxMenu, which
 * hands the chosen command on and passes back a flag that decides whether the page is drawn again.
 * The limits live in p.config.WxAlarmLimits: WeatherAlarms hands them out for editing in place and
 * WxAlarmCheck reads them afresh on each call, so a change holds from the next report tested. The
 * wind vectors and area discs go straight onto the map already on screen, so no redraw may follow
 * them.
 */
#include "devices/wx_alarms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "config/setup_menus.h"
#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "devices/metar.h"
#include "devices/weather.h"
#include "devices/wx_display.h"
#include "display/plot.h"
#include "maps/projection.h"
#include "radio/scheduler.h"
#include "stations/pages.h"

namespace devices {

namespace {

using core::Mid;

// The limits in their configuration order.
enum Limit { kHighTemp = 0, kLowTemp, kRain, kWind, kRange };

// Symbol codes that make a station a source for WindFlow; the symbol table character is not looked
// at.
constexpr char kWindSymbols[] = "$(*:<@QT_egptw{W";

// A number field that is really there ("077", "-05"), not dots or blanks.
bool NumberField(std::string_view field) {
  // Only the start of the field decides, so "7.." passes too and its reading is left to Val.
  char first = decode::CharAt(field, 1);
  return decode::IsDigit(first) || (first == '-' && decode::IsDigit(decode::CharAt(field, 2)));
}

// The count-down code of a due time: "--" past, seconds, minutes, then tens-of-minutes marks.
std::string CountDownCode(double due, double now) {
  // The code is two characters wide in each case: 7 s gives "7 ", 130 s gives "2m", 754 s (12
  // minutes) gives "'2". From ten minutes on the mark carries the tens and the digit the units.
  double t = std::floor(due - now);
  if (t < 0) return "--";
  int seconds = static_cast<int>(t);
  if (seconds < 60) return core::Left(std::to_string(seconds) + " ", 2);
  std::string digit = std::to_string((seconds / 60) % 10);
  if (seconds < 600) return digit + "m";
  if (seconds < 1200) return "'" + digit;
  if (seconds < 1800) return "\"" + digit;
  if (seconds < 2400) return std::string(1, '\xF0') + digit;
  if (seconds < 3000) return "f" + digit;
  return std::string(1, '\xAF') + digit;
}

// tabs holds the columns of the four limits after the high temperature, in enum order. blanks
// wipes what an earlier, longer line left to the right of the last number.
void LimitsLine(Program& p, const std::array<int, 4>& tabs, int blanks) {
  auto& s = p.core;
  const auto& limits = p.config.WxAlarmLimits;
  int row = s.ScreenRows - 1;
  core::Locate(p, row, 1);
  core::Print(p, " WEATHER ALARMS: " + core::PrintedNumber(limits[kHighTemp]));
  for (int i = 0; i < 4; ++i) {
    core::Locate(p, row, tabs[static_cast<size_t>(i)]);
    core::Print(p, core::PrintedNumber(limits[static_cast<size_t>(i + 1)]));
  }
  core::Print(p, std::string(static_cast<size_t>(blanks), ' '));
  int top = core::RowTop(p, row);
  p.platform.Screen().Box(0, top, 639, top + core::CellHeight(p) - 1, 11);
}

// limit refers to the entry in the configuration itself, so a number stored there by the prompt
// needs no copying back.
void AskLimit(Program& p, const std::string& question, double& limit) {
  std::string answer;
  std::string prompt = question;
  core::PromptInput(p, answer, limit, prompt);
}

// WX DISPLAYS "Show-countys": every area label of the map (third character "_") gets a disc.
void MarkAreaLabels(Program& p) {
  const auto& m = p.maps;
  if (m.CurSlot < 0 || m.CurSlot >= static_cast<int>(m.Slots.size())) return;
  const auto& slot = m.Slots[static_cast<size_t>(m.CurSlot)];
  auto& screen = p.platform.Screen();
  // Labels count from 1, so the loop runs up to and including count.
  int count = std::min(slot.SlotLabelCount, maps::kMaxLabels);
  for (int i = 1; i <= count; ++i) {
    if (Mid(slot.LabelText[static_cast<size_t>(i)], 3, 1) != "_") continue;
    int x = maps::ProjectX(p, slot.LabelLon[static_cast<size_t>(i)]);
    int y = maps::ProjectY(p, slot.LabelLat[static_cast<size_t>(i)]);
    // Half the label's range, scaled to the map: range 102 at 10 pixels per degree gives 51 * 10 /
    // 51 = 10 pixels.
    int radius =
        static_cast<int>(slot.LabelRange[static_cast<size_t>(i)] / 2 * p.maps.PixelsPerDegree / 51);
    // The fill starts at the centre, so a disc whose centre is off the screen is left out even if
    // its edge would show.
    if (radius < 1 || x < 0 || x >= 640 || y < 0 || y >= screen.Height()) continue;
    screen.Circle(x, y, radius, 5);
    if (p.core.ScreenMode != 2) screen.Paint(x, y, 5, 5);
  }
}

void DisplaysMenu(Program& p, bool& redraw) {
  std::string key;
  core::AskKey(p, key, "WX DISPLAYS:  JustWXalways, No-countys, Show-countys, Windflow");
  // An unknown key also asks for a redraw. The two choices that draw on the map take the request
  // back, or the new page would wipe what they drew.
  redraw = true;
  if (key == "J") {
    p.config.JustWxAlways = core::Toggle(p.config.JustWxAlways);
  } else if (key == "N") {
    p.devices.CountyOutlines = core::Toggle(p.devices.CountyOutlines);
  } else if (key == "S") {
    redraw = false;
    MarkAreaLabels(p);
  } else if (key == "W") {
    redraw = false;
    WindFlow(p);
  }
}

}  // namespace

bool WxDisplayMode(const Program& p) { return core::IsOn(p.config.JustWxAlways); }

void WxAlarmCheck(Program& p, std::string_view text, int& colour) {
  const auto pos = core::RecordLatLon(text);
  WxAlarmCheck(p, text, pos.lat, pos.lon, colour);
}

void WxAlarmCheck(Program& p, std::string_view text, double lat, double lon, int& colour) {
  using core::MidView;
  const auto& limits = p.config.WxAlarmLimits;
  // Sixty miles count as one degree, for longitude as well, without the cosine of the latitude: a
  // range of 120 accepts reports less than 2 degrees from the view centre on both axes. A range of
  // 0 accepts none.
  double reach = limits[kRange] / 60;
  if (!(std::fabs(lat - p.maps.ViewLat) < reach && std::fabs(lon - p.maps.ViewLon) < reach)) return;
  // The first column from `from` holding the letter in either case, when it is no further
  // than `last` (a later one counts as none); 0 otherwise. The letter is given in lower case.
  auto column_of = [&](char lower, int from, int last) {
    const int end = std::min(last, static_cast<int>(text.size()));
    for (int col = from; col <= end; ++col)
      if ((text[static_cast<size_t>(col - 1)] | 0x20) == lower) return col;
    return 0;
  };
  // Val of a field, its digits read directly when it holds nothing else.
  auto value = [](std::string_view field) {
    int n = 0;
    for (char c : field) {
      // A sign, dot or blank sends the whole field to Val: "-05" goes there, while "077" is summed
      // here to 77.
      if (!decode::IsDigit(c)) return core::Val(field);
      n = n * 10 + (c - '0');
    }
    return static_cast<double>(n);
  };
  bool alarm = false;
  int t = column_of('t', 46, 52);
  if (t > 0 && NumberField(MidView(text, t + 1, 3))) {
    double temperature = value(MidView(text, t + 1, 3));
    // The high limit itself raises the alarm, the low one does not: with limits 90 and 20, 90 and
    // 19 alarm but 20 does not.
    alarm = alarm || temperature >= limits[kHighTemp] || temperature < limits[kLowTemp];
  }
  // A wind limit of 0 switches the wind test off.
  if (limits[kWind] != 0 && MidView(text, 41, 1) == "/" && NumberField(MidView(text, 42, 3)))
    alarm = alarm || value(MidView(text, 42, 3)) >= limits[kWind];
  int r = column_of('r', 50, 61);
  // Two of the digits are read because the limit is in tenths and the field in hundredths of an
  // inch: "r123" compares as 12.
  if (r > 0 && NumberField(MidView(text, r + 1, 2)))
    alarm = alarm || value(MidView(text, r + 1, 2)) >= limits[kRain];
  if (alarm) colour = 12;
}

void WxKey(Program& p) {
  bool redraw = false;
  WxMenu(p, redraw);
  if (redraw) stations::RedrawPage(p);
}

void WxMenu(Program& p, bool& redraw) {
  auto& s = p.core;
  auto& c = p.config;
  redraw = false;
  if (core::Right(s.CurPage, 4) == "READ") {
    // On the READ page the key shows count-downs instead of the menu. With 25 rows, 3 messages in
    // and 2 out, the first code goes to row 25 - 2 - 3 - 2 = 18.
    int row = std::max(1, s.ScreenRows - 2 - c.InCount - c.OutCount);
    double now = p.platform.Seconds();
    for (int i = 1; i <= c.OutCount && i <= core::kMessageCapacity; ++i) {
      core::Locate(p, row++, 1);
      core::Print(p, CountDownCode(c.NextMsgTime[static_cast<size_t>(i)], now));
    }
    return;
  }
  std::string key;
  core::AskKey(p, key, "WX:  Alarms>, Calls, Displays>, Enter, GetMETAR, Log, Metric, Query");
  if (key == "A") {
    WeatherAlarms(p);
  } else if (key == "C") {
    config::CallsignFormatsMenu(p);
    redraw = true;
  } else if (key == "D") {
    DisplaysMenu(p, redraw);
  } else if (key == "E") {
    if (!core::IsOn(c.OperatorLock)) {
      EnterWeather(p);
      ShowWx(p, 0);
    }
    // Slot 0 is the own station; it is drawn again even when the operator lock kept the entry from
    // being made.
    display::DrawStation(p, 0, display::kNormalColour);
  } else if (key == "G") {
    ImportMetar(p);
  } else if (key == "L") {
    c.WxLog = core::Toggle(c.WxLog);
  } else if (key == "M") {
    p.maps.MetricUnits = core::Toggle(p.maps.MetricUnits);
    // Values on the page were written in the old units, so it must be drawn again.
    redraw = true;
  } else if (key == "Q") {
    radio::SendToTnc(p, radio::SendKind::kOnce, "?WX?");
  }
}

void WeatherAlarms(Program& p) {
  auto& s = p.core;
  auto& limits = p.config.WxAlarmLimits;
  LimitsLine(p, {25, 31, 37, 43}, 32);
  std::string key;
  core::AskKey(p, key, "Change settings: HighT, LowT, Rain, Wind, rAnge, CLEAR-alarm, ZeroRn");
  if (key == "H") {
    AskLimit(p, "High TEMP limit", limits[kHighTemp]);
  } else if (key == "L") {
    AskLimit(p, "Low TEMP limit", limits[kLowTemp]);
  } else if (key == "R") {
    AskLimit(p, "Rain limit in TENTHS", limits[kRain]);
  } else if (key == "W") {
    AskLimit(p, "Wind alarm threshold", limits[kWind]);
  } else if (key == "A") {
    AskLimit(p, "Range in miles", limits[kRange]);
  } else if (key == "Z") {
    // Puts back the mark that no reading has been seen, so the rain tables start again at the next
    // one.
    p.devices.RainTenMinutes[7] = kRainTablesUnset;
  } else {
    // Any key not matched above ends here, not just the one for CLEAR. Slots run from 0 to
    // StationCount inclusive and -1 means no alarm station, so the range is checked before the
    // flag column is blanked.
    if (s.AlarmStation >= 0 && s.AlarmStation <= s.StationCount)
      core::SetMid(s.Stations[static_cast<size_t>(s.AlarmStation)], core::rec::kFlag, " ");
    s.AlarmStation = -1;
  }
  // Shows the limits as they now stand. Last tab plus blanks is 75 in both calls (43 + 32, 49 +
  // 26), so the wipe reaches equally far.
  LimitsLine(p, {28, 37, 43, 49}, 26);
}

void WindFlow(Program& p) {
  auto& s = p.core;
  struct Source {
    int x, y;
    double weight, angle;
  };
  std::vector<Source> sources;
  for (int i = 0; i <= s.StationCount && static_cast<int>(sources.size()) < core::kMaxStations;
       ++i) {
    const auto& record = s.Stations[static_cast<size_t>(i)];
    char code = decode::CharAt(record, core::rec::kSymCode);
    if (!decode::OneOf(code, kWindSymbols)) continue;
    auto pos = core::RecordLatLon(record);
    double d = core::Val(Mid(record, 38, 3));
    double speed = core::Val(Mid(record, 42, 3));
    // The length grows with the logarithm of the speed, so strong winds do not swamp the map: 10
    // gives 9 * ln 12, about 22 pixels. Calm needs its own case, as the formula would give 9 * ln
    // 2, about 6.
    double weight = speed == 0 ? 0 : 9 * std::log(speed + 2);
    sources.push_back(
        {maps::ProjectX(p, pos.lon), maps::ProjectY(p, pos.lat), weight, (90 - d) / 57.3});
  }
  auto& screen = p.platform.Screen();
  // Guards the division below against a cosine of zero.
  double cos_lat = p.maps.CosViewLat == 0 ? 1 : p.maps.CosViewLat;
  for (int y = 16; y <= 316; y += 24) {
    for (int x = 20; x <= 640; x += 30) {
      double w = 0, u = 0, v = 0;
      for (const auto& src : sources) {
        double q = std::pow(x - src.x, 2) + std::pow(y - src.y, 2);
        // A source on the grid point itself has no distance to weigh by.
        if (q == 0) continue;
        // Each source counts by the inverse square of its pixel distance. Calm sources add to w
        // but not to u or v, and so shorten the vectors near them.
        w += 1 / q;
        u += (std::cos(src.angle) * src.weight / cos_lat) / q;
        // Screen y grows downward, hence the minus: a direction of 0 (north) points up and 90
        // points right.
        v += (-src.weight * std::sin(src.angle)) / q;
      }
      // Dividing by w makes a weighted mean, so a lone station gives the same vector at each grid
      // point however far away. With no usable source only the dot is drawn.
      if (w != 0)
        screen.Line(x, y, x + static_cast<int>(std::lround(u / w)),
                    y + static_cast<int>(std::lround(v / w)), 7);
      screen.Circle(x, y, 1, 9);
    }
  }
}

}  // namespace devices
