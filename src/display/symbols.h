#pragma once
// Station symbols: a two-character code (table or overlay character, then the symbol
// character) drawn as a small vector glyph at a screen point.

#include <string>
#include <string_view>

#include "core/files.h"

struct Program;

namespace display {

// Draws the symbol with its reference point at (x, y). course turns the vehicle glyphs;
// colour 8 draws the greyed form; (x2, y2) is the second point of an area shape, whose colour
// value is the colour x 10 plus the shape digit.
void DrawSymbol(Program& p, std::string_view code, double course, int x, int y, int colour,
                int x2 = 0, int y2 = 0);

// "A".."Z" 11..36, "1".."9" 1..9, "0" 10, "\" 0, anything else -1 (no overlay).
int OverlayValue(char table);

// The overlay characters, "SYSTEM\CHARS.SYS" (read at start-up; drawing reads it on first use
// when nobody did).
core::FileStatus LoadOverlayGlyphs(Program& p);
// The symbol names, "system\Symbols.145"; missing is reported to the error handler.
bool LoadSymbolNames(Program& p);

// Asks for a symbol by the first letters of its name; the code, or "" when cancelled.
std::string PickSymbol(Program& p);

// The symbol implied by a callsign's SSID or by a position-beacon destination ("GPS", "SYM"
// or "SPC" followed by a symbol code); slot 0 always keeps its own symbol.
std::string SymbolFromCall(Program& p, std::string_view call, std::string_view destination,
                           int slot);

// A page of every symbol of both tables.
void SymbolChart(Program& p);

}  // namespace display
