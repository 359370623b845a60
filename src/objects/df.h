#pragma once
// The DF plot of omni reports and the PLOTS entries that switch the plots on.

struct Program;

namespace objects {

bool DfPlotOn(const Program& p);
// The DF plot of the chosen kind (DfPlotKind), run after each map drawing while it is on.
void DrawDfPlot(Program& p);
// Paints the "DFS" omni reports as filled circles coloured by signal strength, weakest first:
// kind 0 the not-heard reports, 1 the heard ones, any other kind all (not heard last).
void PlotDfReports(Program& p, int kind);
// PLOTS DF> and PwrHtGn; each returns the map's redraw code.
int DfMenu(Program& p);
int PhgPlot(Program& p);
// The plain redraw (space bar) and a replay start without PHG circles or DF plot.
void ResetPlots(Program& p);

}  // namespace objects
