#pragma once

#include <string>

namespace devices {

struct State {
  bool GpsInProgress = false;  // a GPS sentence pair is being assembled
  // A fix waiting up to 2.3 s for its companion sentence; the main loop plots it then.
  bool GpsPending = false;
  std::string GpsPendingRecord;
  // The own heading in degrees: from the GPS course when moving, or entered.
  double OwnHeading = 0;

  // --- GPS input, as packet decoding reads it ---------------------------------------------
  bool GpsComplete = false;  // the fix is complete (set by RMC and VTG)
  int GpsOff = 0;            // switch: the operator turned GPS input off
};

}  // namespace devices
