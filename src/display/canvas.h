#pragma once
// What one symbol is drawn with: the pen, the symbol's point and colour, the highlight colour
// strings, and the circle, arc and fill helpers the glyphs use. Private to the display code.

#include <array>
#include <string>
#include <string_view>

#include "core/raster.h"
#include "display/pen.h"

namespace display {

// A glyph's fills stay within this many pixels of the symbol point. A glyph's shape lies well
// inside that square, so the fill is the adapter's PAINT; a shape a map line has broken open
// cannot run over the whole map.
constexpr int kFillReach = 31;

// Told of each fill while a symbol is drawn to be kept (sprites.cpp): what the fill covered
// decides where the kept drawing may be put again.
class FillWatch {
 public:
  virtual void Before(const core::Rect& clip) = 0;
  virtual void After(int x, int y, int fill, int border, const core::Rect& clip) = 0;
  // A fill that the symbol's point does not bound.
  virtual void Unbounded() = 0;

 protected:
  ~FillWatch() = default;
};

struct Canvas {
  Canvas(core::Raster& screen_in, Pen& pen_in, const std::array<std::string, 37>& glyphs_in)
      : screen(screen_in), pen(pen_in), glyphs(glyphs_in) {}

  core::Raster& screen;
  Pen& pen;
  const std::array<std::string, 37>& glyphs;  // the overlay characters
  int x = 0, y = 0;                           // the symbol's point
  int x2 = 0, y2 = 0;                         // second point of an area shape
  int colour = 15;  // the symbol colour (for area shapes: colour x 10 + shape digit)
  bool greyed = false;
  std::string col, hc1, hc2, hc3, rot;  // [Col], [Hc1], [Hc2], [Hc3], [Rot]
  bool turned = false;                  // the drawing used rot
  FillWatch* watch = nullptr;

  // The turn by the course; a drawing that never asks for it is the same at every course.
  const std::string& Rot() {
    turned = true;
    return rot;
  }

  int Ink(int c) const { return greyed ? 8 : c; }
  bool TwoColour() const { return screen.Colours() == 2; }

  void S(std::string_view commands) { Draw(screen, pen, commands); }
  void At(int px, int py) { pen.x = px, pen.y = py; }

  // Flood fills from the symbol point: the symbol colour inside itself, a colour inside
  // itself, or a colour inside a border colour. Like the adapter's PAINT they leave the pen
  // at the symbol point, and the strings after them count on that.
  void Fill() { FillInside(colour, colour); }
  void Fill(int c) { FillInside(c, c); }
  void FillInside(int c, int border) {
    FillFrom(x, y, c, border);
    At(x, y);
  }
  // A fill from a point of our own choosing inside a shape; the pen stays where it is.
  void FillFrom(int fx, int fy, int c, int border) {
    const core::Rect clip{x - kFillReach, y - kFillReach, x + kFillReach, y + kFillReach};
    if (watch) watch->Before(clip);
    screen.Paint(fx, fy, Ink(c), Ink(border), clip);
    if (watch) watch->After(fx, fy, Ink(c), Ink(border), clip);
  }
  // Area shapes are as large as their corners make them.
  void FillArea(int fx, int fy, int c) {
    if (watch) watch->Unbounded();
    screen.Paint(fx, fy, Ink(c), Ink(c));
  }

  // Circles leave the pen at their centre, as the adapter's CIRCLE does.
  void Circle(int r, int c) { CircleAt(x, y, r, c); }
  void CircleAt(int cx, int cy, int r, int c) {
    screen.Circle(cx, cy, r, Ink(c));
    At(cx, cy);
  }
  void Disc(int cx, int cy, int r, int c) {
    CircleAt(cx, cy, r, c);
    FillFrom(cx, cy, c, c);
  }
  // An arc between two angles in degrees, counter-clockwise from east, on the same ellipse
  // the raster's circles use.
  void Arc(int cx, int cy, int r, int c, double from_deg, double to_deg);

  // The overlay character k drawn from the pen with its first move blind.
  void Glyph(int k, std::string_view prefix);
};

// Steps of the symbol drawing, in glyphs.cpp.
// The overlay shape of a symbol character; false when it has none. prefix is the command
// prefix the overlay character is then drawn with.
bool DrawOverlayShape(Canvas& c, char sym, std::string& prefix);
// A symbol drawn by the glyph table: its table and character, the symbol point, and whether
// the table is the primary one ("/") or any other.
struct GlyphAt {
  char table, sym;
  int x, y;
  bool primary, alternate;
};
void DrawPrimaryGlyph(Canvas& c, char table, char sym);
// The glyph table's row that draws a symbol, -1 none; its rows and their symbols.
int GlyphRowOf(char table, char sym);
int GlyphRowCount();
std::string_view GlyphRowSymbols(int row);
void DrawWeatherGlyph(Canvas& c, char sym);
void DrawDecorations(Canvas& c, char table, char sym);
bool HasBackgroundBox(char table, char sym);
bool IsWeatherGlyph(char table, char sym);

}  // namespace display
