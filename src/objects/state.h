#pragma once

namespace objects {

struct State {
  double DfBeamTime = 0;  // when the own DF bearing was entered; 0 = none
  // The DF plot after each map drawing, and which omni reports it shows: 0 not heard only,
  // 1 heard only, -1 all.
  bool DfPlot = false;
  int DfPlotKind = 0;
  int DfStrength = 0;  // the signal strength the DF plot is painting
  int QuickObjectCount = 0;
};

}  // namespace objects
