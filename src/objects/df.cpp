/*
 * Chooses and paints the DF plot; DfPlot, DfPlotKind and the display's PhgMode are the state it
 * shares with the drawing code. A menu entry sets them and returns a redraw code. DrawDfPlot later
 * hands the chosen kind to PlotDfReports, which holds PhgMode at 2 while it paints and leaves it
 * at 3.
 */
#include "objects/df.h"

#include <vector>

#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/controls.h"

namespace objects {

bool DfPlotOn(const Program& p) { return p.objects.DfPlot; }

void DrawDfPlot(Program& p) { PlotDfReports(p, p.objects.DfPlotKind); }

void PlotDfReports(Program& p, int kind) {
  auto& s = p.core;
  std::vector<int> strengths;
  if (kind == 0) {
    strengths = {0};
  } else {
    for (int i = 1; i <= 9; ++i) strengths.push_back(i);
    if (kind != 1) strengths.push_back(0);
  }
  p.display.PhgMode = 2;
  for (int strength : strengths) {
    p.objects.DfStrength = strength;
    // Each strength takes its own pass over the stations, so the painting order follows
    // `strengths` and not the slots; "DFS7" in columns 38 to 41 is drawn only in the pass for 7.
    for (int slot = 0; slot <= s.StationCount; ++slot) {
      const std::string& record = s.Stations[static_cast<size_t>(slot)];
      if (core::Mid(record, 38, 3) != "DFS") continue;
      std::string digit = core::Mid(record, 41, 1);
      if (digit.empty() || digit[0] < '0' || digit[0] > '9' || digit[0] - '0' != strength) continue;
      display::DrawStation(p, slot, display::kNormalColour);
    }
  }
  // The redraw of all stations that follows keeps the plot: no outlines over the reports.
  p.display.PhgMode = 3;
}

int DfMenu(Program& p) {
  auto& o = p.objects;
  std::string key;
  core::AskKey(p, key, "DF PLOTS:   Omni, Heard, Notheard");
  if (key.empty()) return maps::redraw::kNothing;
  if (key == "O") o.DfPlotKind = -1;
  if (key == "H") o.DfPlotKind = 1;
  if (key == "N") o.DfPlotKind = 0;
  o.DfPlot = true;
  p.maps.RedrawMode = 1;
  return maps::redraw::kChooseMap;
}

int PhgPlot(Program& p) {
  p.display.PhgMode = -1;
  p.objects.DfPlot = false;
  p.maps.RedrawMode = 1;
  return maps::redraw::kChooseMap;
}

void ResetPlots(Program& p) {
  p.display.PhgMode = 0;
  p.objects.DfPlot = false;
}

}  // namespace objects
