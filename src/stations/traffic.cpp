#include "stations/traffic.h"

namespace stations {

// Stand-in until the traffic log lands: nothing to draw (redraw code 5).
int TrafficPlot(Program&) { return 5; }

}  // namespace stations
