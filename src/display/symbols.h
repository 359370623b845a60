#pragma once
// Station symbols.

struct Program;

namespace display {

// Draws symbol `code` of table `table` ("/" primary, "\" alternate or an
// overlay character) centred on (x, y) in the colour.
void DrawSymbol(Program& p, int x, int y, char table, char code, int colour);

}  // namespace display
