#pragma once
// Weather values of a report for display: beside map symbols and on the top line.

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
// Each of those texts on its own.
std::string WxTemperature(const Program& p, std::string_view wx_text);
std::string WxBarometer(std::string_view wx_text);
std::string WxWind(const Program& p, std::string_view wx_text);
// The top line: the station's call and its weather, or "No WX reported".
void ShowWx(Program& p, int slot);

}  // namespace devices
