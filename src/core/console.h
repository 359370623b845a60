#pragma once
// The 80-column text grid laid over the raster: a cursor, colours, printing and line input.
// Rows and columns are 1-based.

#include <string>
#include <string_view>

struct Program;

namespace core {

// Pixel height of one text cell (14 on a 25-row 350-line screen, else 8).
int CellHeight(const Program& p);
// Top pixel of a text row.
int RowTop(const Program& p, int row);

void Locate(Program& p, int row, int col);
void Colour(Program& p, int fg, int bg = -1);
// Prints at the cursor and moves it on; "\a" rings the bell.
void Print(Program& p, std::string_view text);
// Locate, Colour and Print at once, the colour put back afterwards: a label on the map.
void PrintInColour(Program& p, int row, int col, std::string_view text, int colour);
// Prints and moves to column 1 of the next row.
void PrintLine(Program& p, std::string_view text = {});
// Clears the active page to the background colour and homes the cursor.
void ClearScreen(Program& p);
// Reads one line at the cursor, echoing it; ENTER ends it. Nothing else runs meanwhile.
std::string LineInput(Program& p);
// Waits for the next key, giving the processor away meanwhile; "" when max_seconds passed
// (negative: no limit) or the window was closed.
std::string NextKey(Program& p, double max_seconds);

// F10: blanks the screen; the wake keys restore it.
void StartDozing(Program& p);
void StopDozing(Program& p);

}  // namespace core
