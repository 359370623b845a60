#pragma once
// The operator's weather commands: the WX menu, the alarm limits and the alarm test, and the
// wind-flow display.

#include <string>
#include <string_view>

struct Program;

namespace devices {

// The weather display mode (WX DISPLAYS JustWXalways) is on.
bool WxDisplayMode(const Program& p);

// text: laid out like a station record (latitude from column 19, longitude from 28, symbol
// code in 37, wind from 38). colour becomes 12 when the report passes a limit near the map
// centre, and is left as it was otherwise.
void WxAlarmCheck(Program& p, std::string_view text, int& colour);
// The same for a text whose position was read already.
void WxAlarmCheck(Program& p, std::string_view text, double lat, double lon, int& colour);

// The "W" key: the WX menu, then the page again when a choice asks for it.
void WxKey(Program& p);
// redraw: set when the page should be drawn again.
void WxMenu(Program& p, bool& redraw);
// The alarm limits line and its change menu.
void WeatherAlarms(Program& p);
// Wind vectors over the map, interpolated from every station that reports wind.
void WindFlow(Program& p);

}  // namespace devices
