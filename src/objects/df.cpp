#include "objects/df.h"

namespace objects {

// Stand-ins until DF and PHG land: no plot, nothing to redraw (code 5).
bool DfPlotOn(const Program&) { return false; }
void DrawDfPlot(Program&) {}
int DfMenu(Program&) { return 5; }
int PhgPlot(Program&) { return 5; }

}  // namespace objects
