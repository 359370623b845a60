#pragma once
// Symbols and the plotting of stations on the map.

#include <array>
#include <string>

#include "display/pen.h"
#include "display/sprites.h"

namespace display {

constexpr int kSymbolNames = 145;
constexpr int kOverlayGlyphs = 37;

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
  // Symbols drawn before, kept to be put again.
  SpriteCache sprites;

  // --- plotting ---------------------------------------------------------------------------
  int SymbolX = 0, SymbolY = 0;  // where the last station symbol was drawn
  int VectorX = 0, VectorY = 0;  // end of the last course vector (the symbol point if none)
  // A moving object's redraw asks for its previous course vector to be erased first.
  bool EraseVector = false;

  // The radar range and its mode are the map's (RadarRange, RadarWatch); the label mode, dead
  // reckoning and the label switch are settings of the configuration file; the display
  // filter belongs to the list pages.
  int PlotDotsOnly = 0;  // switch: every station drawn as "//"
  int PhgMode = 0;       // 0 none, -1 all, 2 during the DF plot, 3 after it
};

}  // namespace display
