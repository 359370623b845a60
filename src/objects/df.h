#pragma once
// Direction finding and power-height-gain plots.

struct Program;

namespace objects {

bool DfPlotOn(const Program& p);
void DrawDfPlot(Program& p);
// PLOTS DF> and PwrHtGn; each returns the map's redraw code.
int DfMenu(Program& p);
int PhgPlot(Program& p);

}  // namespace objects
