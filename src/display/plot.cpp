#include "display/plot.h"

#include "core/program.h"

namespace display {

void StoreAndPlot(Program& p) {
  auto& s = p.core;
  if (s.CurStation >= 0 && s.CurStation <= s.StationCount) s.Stations[s.CurStation] = s.CurRecord;
}

}  // namespace display

namespace display {

// Stand-ins until station plotting lands: nothing plotted, no track memory used.
void RedrawStations(Program&) {}
int TrackPoints(const Program& p) { return p.stations.TrackPoints; }

}  // namespace display
