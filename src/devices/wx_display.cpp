/*
 * Turns the weather part of a station record into short display texts. Positions count from the
 * "_" as 1, so wind fills 2 to 8 and the lettered fields are searched from 9 on. An absent field
 * gives an empty text, which callers can test or simply append; ShowWx takes an empty wind text to
 * mean that there is no weather at all. Metric units are applied here, at display time, and the
 * record stays as received.
 */
#include "devices/wx_display.h"

#include <cmath>

#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "decode/chars.h"

namespace devices {

namespace {

using core::Mid;
using decode::IsDigit;

constexpr char kDegree = '\xF8';

bool AllDigits(const std::string& text) {
  // Without this an empty slice, as from a cut-off report, would count as a number.
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// Position of letter in w at or after 9 and before `before`; 0 when absent.
int FieldBefore(const std::string& w, char letter, int before) {
  // Only the first occurrence is tried; when it lies at or past the bound the field counts as
  // absent.
  int at = core::InStr(w, std::string(1, letter), 9);
  return at > 0 && at < before ? at : 0;
}

// A temperature field as shown: as sent, or in Celsius.
std::string Temperature(const Program& p, const std::string& field) {
  if (!core::IsOn(p.maps.MetricUnits)) return field;
  // (F - 32) * 0.555 with 0.5 added for rounding: 77 gives 42.735 - 17.26 = 25.475, shown as 25.
  double c = std::floor(core::Val(field) * 0.555 - 17.26);
  return core::LTrim(core::NumberText(c));
}

}  // namespace

// The single texts read the report in place and upper-case only the field they show: a map
// label shows one of them for every weather station drawn.
std::string WxTemperature(const Program& p, std::string_view w) {
  int t = core::InStrAnyCase(w, 'T', 9);
  if (t == 0) return {};
  const bool metric = core::IsOn(p.maps.MetricUnits);
  return Temperature(p, core::UCase(core::MidView(w, t + 1, 3))) + kDegree +
         (metric ? "C  " : "F ");
}

std::string WxBarometer(std::string_view w) {
  int b = core::InStrAnyCase(w, 'B', 9);
  if (b == 0 || b >= 33) return {};
  std::string field = core::UCase(core::MidView(w, b + 1, 5));
  char after4 = decode::CharAt(field, 5);
  bool four = after4 == 'H' || after4 == 'G';
  bool three = decode::CharAt(field, 4) == '/';
  // Short forms lack the leading figure of the pressure. "0132H" becomes "1013.2" and "013/"
  // becomes "1013.0", while a first digit above 1 means a value below 1000: "9987H" becomes "
  // 998.7".
  if (four || three) {
    std::string lead = field.substr(0, 1) > "1" ? " " : "1";
    return lead + Mid(field, 1, 3) + "." + (four ? Mid(field, 4, 1) : std::string("0"));
  }
  // The full form is five digits in tenths: "10132" becomes "1013.2".
  return Mid(field, 1, 4) + "." + Mid(field, 5, 1);
}

std::string WxWind(const Program& p, std::string_view w) {
  if (core::MidView(w, 5, 1) != "/") return {};
  std::string speed = Mid(w, 6, 3);
  std::string speed_unit = "mph ";
  if (core::IsOn(p.maps.MetricUnits)) {
    // A speed sent as dots is not a number and is shown as it came.
    if (AllDigits(speed)) speed = core::FixedNumber(core::Val(speed) * 1.61 + 0.5, 3);
    speed_unit = "kph ";
  }
  std::string gust;
  if (int g = core::InStrAnyCase(w, 'G', 9); g > 0) gust = core::UCase(core::MidView(w, g, 4));
  // "_090/010g015" becomes "090:010G015mph ".
  return Mid(w, 2, 3) + ":" + speed + gust + speed_unit;
}

WxValues WxFields(const Program& p, std::string_view wx_text) {
  WxValues out;
  std::string w(wx_text);
  // Field letters are matched in either case, "#" as it is.
  std::string u = core::UCase(w);

  out.temperature = WxTemperature(p, w);

  // Blanks hold the place between temperature and barometer on the top line when nothing below
  // fills it.
  out.third = std::string(8, ' ');
  if (int d = FieldBefore(u, 'D', 30); d > 0)
    out.third = Temperature(p, Mid(u, d + 1, 3)) + "Dew" + kDegree;
  // Rain replaces a dew point found above. An "R" field of 000 falls through to "#" and then "P":
  // "r012" shows as R00.12 with an inch mark, "#0123" as #01.23.
  if (int r = FieldBefore(u, 'R', 18);
      r > 0 && AllDigits(Mid(u, r + 1, 3)) && Mid(u, r + 1, 3) != "000") {
    std::string digits = Mid(u, r + 1, 3);
    out.third = "R0" + digits.substr(0, 1) + "." + digits.substr(1) + "\"";
  } else if (int h = FieldBefore(u, '#', 20); h > 0 && AllDigits(Mid(u, h + 1, 4))) {
    std::string digits = Mid(u, h + 1, 4);
    out.third = "#" + digits.substr(0, 2) + "." + digits.substr(2) + "\"";
  } else if (int pp = FieldBefore(u, 'P', 27); pp > 0 && AllDigits(Mid(u, pp + 1, 3))) {
    std::string digits = Mid(u, pp + 1, 3);
    out.third = "P0" + digits.substr(0, 1) + "." + digits.substr(1) + "\"";
  }

  out.barometer = WxBarometer(w);
  out.wind = WxWind(p, w);
  return out;
}

void ShowWx(Program& p, int slot) {
  auto& s = p.core;
  // Slot StationCount is itself valid; for a slot outside the table the top line is left as it
  // was.
  if (slot < 0 || slot > s.StationCount) return;
  const auto& record = s.Stations[static_cast<size_t>(slot)];
  auto wx = WxFields(p, Mid(record, 37));
  std::string text = core::PadTo(core::Left(record, 9), 9);
  if (wx.wind.empty()) {
    text += "No WX reported";
  } else {
    text += wx.wind + wx.temperature + wx.third + wx.barometer;
  }
  core::ShowTopLine(p, text, 9);
}

}  // namespace devices
