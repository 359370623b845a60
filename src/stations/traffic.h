#pragma once
// The traffic log of messages between other stations: its page, the lines between the
// stations that exchanged messages, and the discs over active weather-service warnings.

#include <string>

struct Program;

namespace stations {

// The traffic page ("T").
void ShowTraffic(Program& p);
// PLOTS Traffic: draws the traffic lines on the map; returns the map's redraw code.
int TrafficPlot(Program& p);
// The areas of warnings not yet ended, as discs on area labels of the map in use.
void PlotWarnings(Program& p, int label_count);
// Marks the labels whose characters start..start+length-1 equal area, or every label of the
// state for an area "XX_STATE".
void PlotAreaLabels(Program& p, int start, int length, std::string area, int colour,
                    int label_count);

}  // namespace stations
