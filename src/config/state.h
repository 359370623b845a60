#pragma once
// Settings read from the configuration file; defaults are those of a new configuration.

#include <string>

namespace config {

struct State {
  std::string ConfigExtension = "VOR";
  int QuietBeeps = 0;
  int CwSpeed = 20;
  int BackgroundColour = 0;
  int ClockIsLocal = 0;   // switch: the PC clock keeps local time
  int TimeOffset = 0;     // hours from UTC to local time, subtracted when ClockIsLocal
  int GpsConfigured = 0;  // switch: a GPS is attached
  int WxConfigured = 0;   // switch: a weather station is attached
  int HfMode = 0;         // switch: the HF band is selected
  int WantedRows = 25;
  std::string LanMode;  // "", "M" master or "S" slave
  double LanPeriod = 300;
  double MapCentreLat = 0;
  double MapCentreLon = 0;
  bool SkipBackup = false;  // "/N" on the command line
};

}  // namespace config
