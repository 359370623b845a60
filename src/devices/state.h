#pragma once
// The devices' share of the program state: the GPS sentence pair being assembled, the own
// weather station's rain tables and smoothing, the reading in progress on the second port,
// and the weather commands' own settings.

#include <array>
#include <cstdint>
#include <string>

namespace devices {

// RainTenMinutes element 7 before the first reading: the tables start at the next one.
constexpr int16_t kRainTablesUnset = 9;

struct State {
  // --- GPS ----------------------------------------------------------------------------------
  bool GpsInProgress = false;  // a GGA or GLL position was taken
  // A fix waiting up to 2.3 s for its companion sentence; the main loop plots it then. Its
  // slot and time are core::State::GpsPendingSlot and GpsPendingTime.
  bool GpsPending = false;
  std::string GpsPendingRecord;
  // The own heading in degrees: from the GPS course when moving, or entered.
  double OwnHeading = 0;
  bool GpsComplete = false;  // the fix is complete (set by RMC and VTG)
  int GpsOff = 0;            // switch: the operator turned GPS input off
  int GpsTimeSync = 0;       // switch: the next GPS time field sets the PC clock
  std::string Port2Buffer;   // GPS text from the second port not yet ended by a line end

  // --- own weather station ------------------------------------------------------------------
  std::string LastWxText;
  double SmoothedWind = 0;  // mph
  double GustAverage = 0;   // mph
  double LastRainTotal = 0;
  // Gauge totals at the six ten-minute marks of the hour; element 7 the mark last seen.
  std::array<int16_t, 8> RainTenMinutes{0, 0, 0, 0, 0, 0, 0, kRainTablesUnset};
  // Gauge totals at the hours of the day; element 26 the hour last seen.
  std::array<int16_t, 27> RainHours{};

  // A reading of the second port in progress; the main loop takes what is waiting each pass.
  enum class WxPhase { Idle, Reading };
  WxPhase WxReading = WxPhase::Idle;
  double WxReadStart = 0;
  double NextWxReading = 0;  // Elapsed() time of the next reading
  std::string WxBuffer;

  // --- weather commands ---------------------------------------------------------------------
  std::string MetarFile = "METAR.TXT";
  int CountyOutlines = 0;  // switch (not stored): the map draws the warning areas
};

}  // namespace devices
