#pragma once
// Symbols and the plotting of stations on the map.

#include <array>
#include <string>

#include "display/pen.h"

namespace display {

constexpr int kSymbolNames = 145;
constexpr int kOverlayGlyphs = 37;
// Station slot used as scratch space while drawing a new record over the old one.
constexpr int kScratchSlot = 96;

struct State {
  // --- symbols ----------------------------------------------------------------------------
  // Entry 0 reads "//None" once the names file has been loaded.
  std::array<std::string, kSymbolNames + 1> SymbolNames{};
  int SymbolNameCount = 0;
  // Line k is the drawing string of the character whose overlay value is k.
  std::array<std::string, kOverlayGlyphs> OverlayGlyphs{};
  bool OverlayGlyphsLoaded = false;
  // Colour and rotation carry over from one drawing string to the next.
  Pen pen;

  // --- plotting ---------------------------------------------------------------------------
  int SymbolX = 0, SymbolY = 0;  // where the last station symbol was drawn
  int VectorX = 0, VectorY = 0;  // end of the last course vector (the symbol point if none)
  // A moving object's redraw asks for its previous course vector to be erased first.
  bool EraseVector = false;

  double RadarRange = 0;  // miles; 0 = off
  int RadarSelectedOnly = 0;  // switch: only stations marked "R" raise the alarm
  int RadarAll = 0;           // switch: known stations too, not only new ones

  std::string DisplayFilter;  // display class ("DoW", "spcl", "obj", a symbol code ...)
  int ShowAllStations = -1;   // switch: -1 = no filter

  int DeadReckoning = 0;  // switch
  int PlotDotsOnly = 0;   // switch: every station drawn as "//"
  int LabelMode = 0;      // 0 call, 3 altitude, others weather values
  int PhgMode = 0;        // 0 none, -1 all, 2 during the DF plot, 3 after it
};

}  // namespace display
