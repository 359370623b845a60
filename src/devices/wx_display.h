#pragma once
// Weather values of a report for display, and the alarm test a drawn weather station gets.

#include <string>
#include <string_view>

struct Program;

namespace devices {

struct WxValues {
  std::string wind;
  std::string temperature;
  std::string third;  // dew point or rain
  std::string barometer;
};

// The display texts of a weather report (a record from column 37).
WxValues WxFields(const Program& p, std::string_view wx_text);
// A weather text laid out like a station record; colour becomes 12 when a limit is passed.
void WxAlarmCheck(Program& p, std::string_view text, int& colour);

}  // namespace devices
