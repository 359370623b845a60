/*
 * Turns the weather part of a station record into short display texts and shows them on the top
 * line. WxFields finds each field by its letter and converts units as it formats, so the record
 * keeps the values as sent. ShowWx joins the texts and takes an empty wind text as the sign that
 * there is no weather to show.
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

// The degree sign as one byte of the PC character set, code page 437.
constexpr char kDegree = '\xF8';

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// Position of letter in w at or after 9 and before `before`; 0 when absent.
int FieldBefore(const std::string& w, char letter, int before) {
  // Columns 1 to 8 hold "_" and the wind, so the search starts behind them. If the first match
  // lies too far right, the field counts as absent.
  int at = core::InStr(w, std::string(1, letter), 9);
  return at > 0 && at < before ? at : 0;
}

// A temperature field as shown: as sent, or in Celsius.
std::string Temperature(const Program& p, const std::string& field) {
  if (!core::IsOn(p.maps.MetricUnits)) return field;
  // The offset is half a degree short of the exact one so that rounding down gives the nearest
  // degree: 77 becomes 25.475 and shows as 25.
  double c = std::floor(core::Val(field) * 0.555 - 17.26);
  return core::LTrim(core::NumberText(c));
}

}  // namespace

WxValues WxFields(const Program& p, std::string_view wx_text) {
  WxValues out;
  std::string w(wx_text);
  // Field letters are matched in either case, "#" as it is.
  std::string u = core::UCase(w);
  const bool metric = core::IsOn(p.maps.MetricUnits);

  std::string speed = Mid(w, 6, 3);
  std::string speed_unit = "mph ";
  if (metric) {
    if (AllDigits(speed)) speed = core::FixedNumber(core::Val(speed) * 1.61 + 0.5, 3);
    speed_unit = "kph ";
  }

  if (int t = core::InStr(u, "T", 9); t > 0)
    out.temperature =
        Temperature(p, Mid(u, t + 1, 3)) + kDegree + (metric ? std::string("C  ") : "F ");

  // One slot serves several fields. Non-zero "R" rain wins, then "#", then "P", then the dew
  // point; with none of them eight blanks stay.
  out.third = std::string(8, ' ');
  if (int d = FieldBefore(u, 'D', 30); d > 0)
    out.third = Temperature(p, Mid(u, d + 1, 3)) + "Dew" + kDegree;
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

  if (int b = FieldBefore(u, 'B', 33); b > 0) {
    std::string field = Mid(u, b + 1, 5);
    char after4 = decode::CharAt(u, b + 5);
    bool four = after4 == 'H' || after4 == 'G';
    bool three = decode::CharAt(u, b + 4) == '/';
    // A short field lacks its leading digit: "0132H" becomes "1013.2", while "9981H" starts above
    // 1 and becomes " 998.1". Three digits and "/" get ".0".
    if (four || three) {
      std::string lead = field.substr(0, 1) > "1" ? " " : "1";
      out.barometer = lead + Mid(field, 1, 3) + "." + (four ? Mid(field, 4, 1) : std::string("0"));
    } else {
      out.barometer = Mid(field, 1, 4) + "." + Mid(field, 5, 1);
    }
  }

  std::string gust;
  if (int g = core::InStr(u, "G", 9); g > 0) gust = Mid(u, g, 4);
  if (Mid(w, 5, 1) == "/") out.wind = Mid(w, 2, 3) + ":" + speed + gust + speed_unit;
  return out;
}

void ShowWx(Program& p, int slot) {
  auto& s = p.core;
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
