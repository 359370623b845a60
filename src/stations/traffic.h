#pragma once
// Traffic between other stations.

struct Program;

namespace stations {

// PLOTS Traffic: draws the traffic lines on the map; returns the map's redraw code.
int TrafficPlot(Program& p);

}  // namespace stations
