#pragma once
// Settings read from the configuration file; defaults are those of a new configuration.

#include <string>

namespace config {

struct State {
  std::string ConfigExtension = "VOR";
  int QuietBeeps = 0;
  int CwSpeed = 20;
  int BackgroundColour = 0;
  int TimeZone = 0;     // hours of local time from UTC (-5 EST)
  int ClockIsZulu = 0;  // switch: the PC clock keeps UTC; otherwise local time
  int GpsPortMode = 0;  // non-zero: a GPS shares the TNC port (99: the TNC sends its sentences)
  int HspGps = 0;       // non-zero: the shared port is switched by the HSP cable
  int WxOnPort2 = 0;    // kind of weather station on the second port; 0 none
  int HfMode = 0;       // switch: the HF band is selected
  int WantedRows = 25;
  std::string NetRole;  // "", "M" master or "S" slave of the network backup exchange
  double NetUpdatePeriod = 0;
  bool NoReload = false;  // "/N" on the command line: the backup is not loaded
};

}  // namespace config
