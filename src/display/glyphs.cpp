// The glyph of every symbol, as drawing strings. Rows are tested in a fixed order and the first
// that matches draws; the geometry of the circle-based glyphs is our own and stays within about
// 20 pixels of the symbol point.

#include <cmath>
#include <string>

#include "display/canvas.h"

namespace display {

namespace {

// A NUL symbol matches no set, because a view made from a literal stops before its terminator.
bool In(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// From the start at (0,0) this body string ends with the pen at (7,2), before any turn. The roofs
// that follow it, such as m-12,-3, count from that end point, so an edit that changes the net
// movement shifts each of them.
constexpr std::string_view kCar = "l7dr14dl14r14u2l7g4l2h2r9f2r2e2";

}  // namespace

// Angles may be negative or run past a turn, provided to_deg lies less than a full turn below
// from_deg. For -20 to 180 the start becomes 340, the span is 200, and the end 540 wraps to 180.
// The centre is handed to At last, so a string drawn after an arc counts from the arc's centre and
// not from the symbol point.
void Canvas::Arc(int cx, int cy, int r, int c, double from_deg, double to_deg) {
  // The raster counts an arc from its start round to its end, in radians from 0 to 2 pi.
  double from = std::fmod(from_deg, 360);
  // fmod keeps the sign of its dividend, so -20 comes out as -20 and needs the turn added.
  if (from < 0) from += 360;
  // The span comes from the angles as given, since the wrapped start would falsify the length.
  double span = to_deg - from_deg;
  if (span < 0) span += 360;
  // A full turn is pinned to 0 to 360. Without this, 90 to 450 would wrap its end back to 90 and
  // ask for an arc of no length.
  if (span >= 360) from = 0, span = 360;
  double to = from + span > 360 ? from + span - 360 : from + span;
  constexpr double kRadians = M_PI / 180;
  screen.Arc(cx, cy, r, Ink(c), from * kRadians, to * kRadians);
  At(cx, cy);
}

// The usual prefix "b" hides just the first move of the stored drawing: the pen clears the flag
// after one move, and a colour command in between does not use it up.
void Canvas::Glyph(int k, std::string_view prefix) {
  if (k < 0 || k >= static_cast<int>(glyphs.size())) return;
  S(std::string(prefix) + glyphs[static_cast<size_t>(k)]);
}

// The set holds the same symbols as the cases of DrawWeatherGlyph. One added here alone would
// reach the default there and draw nothing.
bool IsWeatherGlyph(char table, char sym) {
  return table == '\\' && In(sym, "<gBCDbEFGHIJ:;[tfwlmd\"");
}

// The entries follow the rows that draw in hc2. For example, h has a box on "/", where its row
// uses hc2, but none on "\", where it draws in the current colour. An overlay table never has one.
bool HasBackgroundBox(char table, char sym) {
  if (table == '/') return In(sym, "(AHh?wt$");
  if (table == '\\') return In(sym, "9PRr?X");
  return false;
}

// Returns whether the symbol has a shape of its own here. The prefix is set in either case: it
// picks a colour for the string put after it and ends in b, so that string's first move does not
// show.
bool DrawOverlayShape(Canvas& c, char sym, std::string& prefix) {
  prefix = "c0b";
  switch (sym) {
    case 'A':
    case 'i': c.S("d3l4u7r9d7l4"); return true;
    case '>': c.S(c.Rot() + "bd6l4u2lu2ru4lu2ruer6fdrd2ld4rd2ld2l4"); return true;
    case 's': c.S(c.Rot() + "bd7l3uhu2hu3eu2eue3f3dfd2fd3gd2gdl2"); return true;
    case '^': c.S(c.Rot() + "bd7l5e2uh2l4e6u2e3f3d2f6l4g2df2l6"); return true;
    case '#': c.S("d2rg4lu4h4r4e4rf4r4g4d4lh5"); return true;
    case 'v': c.S("d3l2g2lh2l1u7r12f4d3l1g2lh2l4"); return true;
    case 'u': c.S("d3rg2lh2lg2lh2lu7r16d5r2u4r2f3d3l1g2lh2l5"); return true;
    case 'n': c.S(c.Rot() + "bd3l9e9f9l9"); return true;
    case 'W':
    case '_':
      c.Circle(6, c.colour);
      // Colour 9 is what ChooseLabelAndColour first gives a weather station on most tables, and
      // there the prefix changes to 15. Any other colour keeps 0.
      if (c.colour == 9) prefix = "c15b";
      return true;
    case 'a':
      c.Circle(10, 4);
      c.FillInside(c.colour, 4);
      c.At(c.x, c.y);
      c.S("c1bgb");
      c.S("bl6E7F7G7H7br8");
      prefix = "c15b";
      return true;
    case 'c':
      c.Circle(11, 1);
      c.Fill(1);
      c.S(c.col + "bd4l9e9f9l9");
      prefix = "c4b";
      return true;
    case '0': c.Circle(5, c.colour); return true;
    case '&': c.S(c.col + "bl6E7F7G7H7br8"); return true;
    default: return false;
  }
}

namespace {

// The tables a row of the glyph table draws for: any, "/" only, or "\" only.
enum class Tables { All, Primary, Backslash };

// The symbols are a set of single characters, not a name: "-y+" serves three symbols.
struct GlyphRow {
  std::string_view symbols;
  Tables tables;
  // A plain function pointer keeps the table constexpr, so the lambdas can capture nothing and
  // take all they need from the canvas and g.
  void (*draw)(Canvas& c, const GlyphAt& g);
};

// Tried in order; the first row that holds the symbol for its table draws it.
constexpr GlyphRow kGlyphRows[] = {
    {"A", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "bdl5u3r4u3r3d3r4d3l4d3l3u3"); }},
    {"H", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "dl5d2u6d4r10u2d4u2l8u1rbrr4"); }},
    {"9", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "ld2ru2l2d2bg2u6r6l6e2r2f2d6l6r6e3h2e2"); }},
    {"?", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "bd4lr2bu2e3uh3l2g3re2r2f2dg3"); }},
    {"w", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "bl5bu4d4u2r2u2d4br2efdg3r3br2bu4u3erfd3glh"); }},
    {"t", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "bh4r4l2d6br4fr2euhl2huer2f"); }},
    {"(", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S(c.hc2 + "u4d2r2l2d2r2f2bl2g2l2h2u2e2"); }},
    {"h", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.primary) {
         c.S(c.hc2 + "bl2d3lu6rd3r4u3rd6lu3l4");
       } else {
         c.S("u5r10d3l6bl4l6u3r6d5l6u7r16d7l6u5");
       }
     }},
    {"r", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.primary) {
         c.S("lu12rd12u6f6h6lg6");
       } else {
         c.S(c.hc2 + "bd4bl2u6l2d6u6ld3r4u3l3bu2r2lbd2d3br4bdrd2u2r2d2u2rm-2,-4m-2,4r2bu6lr2");
       }
     }},
    {"$", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.primary) {
         c.S(c.hc2 + "g2hg2fr4e5u2h2g2fg2");
       } else {
         // The box closes at 7 pixels either side and 5 above and below, and the last bu5 returns
         // the pen to the symbol point.
         c.S("c2bd5l7u10r14d10l7bu5");
         c.Fill(2);
         c.S(c.hc2 + "d5u10br3bd2hl4g2f2r4f2g2l4h");
       }
     }},
    {"+", Tables::Primary,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.col + "bg2l4u3r4u3r4d3r4d3l4d3l4u3");
       c.FillInside(4, c.colour);
     }},
    {"y", Tables::Backslash,
     [](Canvas& c, const GlyphAt&) {
       c.S("bu5r3f5g5l6h5e5r3");
       c.Fill();
       c.S("c0u2lh2er4f3d2g3l4h3u2e3r3");
       c.FillInside(12, 0);
       c.S("c0r2d3u7r3gl3dr2gl2dr2");
     }},
    {"-y+", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // Two rows above take "+" on "/" and y on "\" first. So "+" arrives here only from the
       // other tables, and y only from "/" or an overlay.
       c.S("be2d3l6u4g2e5f5h2");
       if (g.sym == '-' && g.primary) c.S("u7d2ngf");
       if (g.sym == 'y') c.S("u7r4l7g1e2bd2bre2bd2bre2");
       c.Fill();
       // The table is compared itself because g.alternate is also true for overlay characters.
       // With a table of '3' the symbol keeps the bare common outline.
       if (g.sym == '-' && g.table == '\\') c.S(c.hc3 + "e2u6r6ud11u10l16ud11");
       if (g.sym == '+' && g.table == '\\') c.S("u8lu4d4ld7c0d3ru3rd3");
     }},
    {"*", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S("bl2l8r4u3d6u3e2g4e2h2f4h2br4r8l4u3d6u3e2g4e2h2f4h2"); }},
    {"C", Tables::All, [](Canvas& c, const GlyphAt&) { c.S("c2ur7l14dr14dl14h2uerf2r10e2rfdg2"); }},
    {"_W", Tables::All, [](Canvas& c, const GlyphAt& g) { c.Disc(g.x, g.y, 5, c.colour); }},
    {"#", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("c10dg3lu3h3r3e3rf3r3g3d3lh4");
       c.FillInside(c.colour, 10);
     }},
    {"b<", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S("bl2uh2l2g2d2f2r2e2ubr4ue2r2f2d2g2l2h2uru6l2r2d2l9h1r2fg3r5e3g2l2");
       if (g.sym == '<') c.S("u6herfgd7u7f4");
     }},
    {">P", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S(c.Rot());
       c.S(kCar);
       // The sign makes m relative, so the roof turns with the body. From (7,2) it goes to
       // (-5,-1), then e2 and r3 reach (0,-3), d3u3 drops a window post, and r3f3 ends at (6,0).
       c.S("m-12,-3e2r3d3u3r3f3");
       if (g.sym == 'P' && g.table == '\\') c.S(c.hc2 + "bg4bl4u8r5fdg2l4");
       if (g.sym == 'P' && g.primary) c.S("c9l12dr12dl12");
       // The angle stays in the pen from one string to the next. Without TA0 whatever is drawn
       // afterwards would be turned as well.
       c.S("TA0");
     }},
    {"k", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.Rot());
       c.S(kCar);
       c.S("m-8,-3u2r3f3TA0");
     }},
    {"va", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S(c.Rot());
       c.S(kCar);
       c.S("m-14,-2u3rd3u3r4d3u3r4d3u3r2f3");
       if (g.sym == 'a') c.S("c12bll11dr11");
       c.S("TA0");
     }},
    {"=", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.Rot());
       c.S(kCar);
       c.S("m-14,-3u3l2r6d3r6u3r2d3TA0");
     }},
    {"j", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S(c.Rot());
       c.S(kCar);
       c.S("m-14,-2u3r6f3");
       if (g.alternate) c.S(c.hc3 + "e9dg8e5f6e2g2f2e2hg2dh10m-10,+5");
       c.S("TA0");
     }},
    {"uf", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S(c.Rot());
       c.S(kCar);
       c.S("r2u4r2f2d2l4u4bl2l14");
       c.Circle(1, c.colour);
       if (g.sym == 'f') c.S("c12bm-4,-6l3dr3dl3dr3l14dr14dl14");
       c.S("TA0");
     }},
    {"[", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("l2g2re2r2m-2,+4g2h2grf2e3f3g2fue2h3m+2,-3f2e2ug2h2euhlgdf");
     }},
    {"]", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       // The frame runs from -4 to 4 across and -3 to 3 down, and its final bu3 brings the pen
       // back to the centre, where the stored drawing begins.
       c.S("bd3l4u6r8d6l4bu3");
       c.Glyph(21, "b");
     }},
    {"}x", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // A closed diamond through (0,5), (-5,0), (0,-5) and (5,0), with the pen back at the centre
       // at the end. Both symbols share it and only x is filled.
       c.S("bd5h5e5f5g5bu5");
       if (g.sym == 'x') c.Fill();
     }},
    {";", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("l4u2e5f5d2l5");
       c.Fill();
       // The strokes in colour 0 come after the fill, which would otherwise paint over them.
       c.S("r2dc0u6d2f4");
     }},
    {".", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.At(g.x + 1, g.y);
       c.Glyph(34, "b");
     }},
    {"/", Tables::All, [](Canvas& c, const GlyphAt& g) { c.Disc(g.x, g.y, 3, c.colour); }},
    {"Gq", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.screen.Box(g.x - 7, g.y - 5, g.x + 7, g.y + 5, c.Ink(c.colour));
     }},
    {"'^", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.sym == '\'' && g.alternate) {
         c.S("e5u2e2f3g6l4h5l2d2f4r12l18r8u4c15e2h3e4h3");
       } else if (g.sym == '\'') {
         c.S(c.Rot() + "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6");
       } else {
         c.S(c.Rot() + "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4");
       }
       c.Fill();
       c.S("TA0");
     }},
    {"O", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // A balloon: the envelope, its cords and the basket.
       c.Disc(g.x, g.y - 5, 6, c.colour);
       c.screen.Line(g.x - 5, g.y - 3, g.x - 1, g.y + 3, c.Ink(c.colour));
       c.screen.Line(g.x + 5, g.y - 3, g.x + 1, g.y + 3, c.Ink(c.colour));
       c.screen.FillBox(g.x - 2, g.y + 3, g.x + 2, g.y + 6, c.Ink(c.colour));
       // The direct raster calls take their own coordinates and leave the pen alone, and the disc
       // was centred 5 pixels up, so the pen is set to the symbol point explicitly.
       c.At(g.x, g.y);
     }},
    {"X", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.primary) {
         c.S("g2e2m-9,-2g2e2h2f2m+9,-2u2l8r16l7d2r4f2g2l4u5d5r4f2");
       } else {
         c.S(c.hc2 + "bg4u8r5fdg2l4r4f5h3g2e4");
       }
     }},
    {"Ys", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.S("l6d2r13e2l8");
       if (g.sym == 'Y') c.S("r2u11g8r8u6f8");
       if (g.sym == 's') c.S("l4u4r8f3h6");
       c.Fill();
     }},
    {"o", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.Circle(4, c.colour);
       if (g.alternate) c.S("bd2bl6l3u2r2l2u2r3br15l3d4r3bf2dl22u9r22d9");
     }},
    {"m", Tables::All,
     [](Canvas& c, const GlyphAt&) { c.S("bu7l2u3f2e2d3bd2l4r2d3l2r4bd3ul4d4r4udbr2r2bl10l2"); }},
    {"ep", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // Off the "/" table these symbols draw nothing, although GlyphRowOf still finds this row. A
       // row number is therefore no proof that something appears.
       if (!g.primary) return;
       c.S("l5f3g1e1h3g5e5u2h2f2r10e5f3g2h2g9e5f3g1e1h3l4");
       c.S(g.sym == 'e' ? "u6herfgd7u7f4" : "l5r9ul9u2r11e3");
     }},
    {"!", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("c12bd8h10e10f10g10");
       c.S(c.col + "bu4lher2fglbu4m-2,-6e2f2m-2,6u6fd2");
     }},
    {",", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("d1l5d2r8u6l3d6");
       c.Fill();
     }},
    {":", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("c12l9u3r7u8r4d8r7d3l9");
       // Each layer is filled in the colour of its own outline before the next begins, so the 4
       // lies over the 12 and the hc3 strokes over both.
       c.Fill(12);
       c.S("c4dl3u5r6d5l6");
       c.Fill(4);
       c.S(c.hc3 + "g2l5h3u3e3uf3d4gh2u2e5u3e2f2d6f2d2g2lh2u3e6f2d2fd4g3u6");
     }},
    {"S", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.alternate) {
         c.S("lg2e2l3g4e4u6r8d6l4r4f4h4e3f3h3u5g3e3l8g3e3r2du5");
         c.Fill();
       } else {
         c.S(c.Rot() + "bd10d2l3u2l4hu3e5d8u11e2bd3ubu2r2bd3ubu2f2d11u8f5d3gl4d2l3u4");
       }
       c.S("TA0");
     }},
    {"%", Tables::All, [](Canvas& c, const GlyphAt&) { c.S("e5bd5h5bl7d5r3eu3hl3h2d8r16u8l16"); }},
    {"Z", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.hc1 + "l4ur3ul3ur5c10r3dl3dr3dl3d2c9r3dl3dr3dl5");
       c.S(c.hc3 + "l3ur3ul3ur3ec8l5u5r10d10l10u6");
     }},
    {"{", Tables::All, [](Canvas& c, const GlyphAt&) { c.S("bu2l15r30bu6l30bd12r30"); }},
    {"Q", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // An earthquake: rings spreading from the point.
       c.Disc(g.x, g.y, 2, c.colour);
       c.Circle(6, c.colour);
       c.Circle(10, c.colour);
     }},
    {"UR", Tables::Primary,
     [](Canvas& c, const GlyphAt& g) {
       // A bus or a motorhome: wheels, a solid lower body and window posts above it.
       c.S("l2g2lh2r12f2re2");
       c.screen.FillBox(g.x - 9, g.y, g.x + 9, g.y - 3, c.Ink(c.colour));
       // The window string starts at the body's upper right corner. l18u5 leads to (-9,-8), four
       // posts hang at -6, -3, 0 and 3, and f3 slopes down to (9,-5).
       c.At(g.x + 9, g.y - 3);
       c.S("l18u5r3d3u3r3d3u3r3d3u3r3d3u3r3f3");
       if (g.sym == 'R') {
         c.screen.FillBox(g.x - 9, g.y - 12, g.x - 1, g.y - 9, c.Ink(c.colour));
         // The opening in colour 0 must follow the solid box it is cut from.
         c.screen.FillBox(g.x - 7, g.y - 11, g.x - 4, g.y - 10, c.Ink(0));
       }
       c.At(g.x, g.y);
     }},
    {"URE", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // The row before this one takes U and R on "/", so they arrive here only from other tables,
       // while E comes from any. R is finished after its string, and U and E go on to the shared
       // circle.
       if (g.sym == 'R') {
         c.S(c.hc2 + "u3d6bl3u3ludr2udld3br6u3hefg");
         return;
       }
       c.S(c.hc3 + "bl11bu7h5br15u5d6br11bd3e5");
       c.Circle(11, c.colour);
       if (g.sym == 'E') {
         c.S("be7m+15,6m-15,6bl16m-15,-6m+15,-6");
         c.Circle(4, 11);
       }
     }},
    {"M", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.hc1 + "u5h2lbd3bl2c10r2f2re2r2fl11");
       c.S(c.hc3 + "dr11dl11");
       c.S(c.hc1 + "fr9gl7c11dr7gl5r2c0r");
     }},
    {"\\", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("bd3l8e9f9l11");
       c.Fill();
       c.S("c0bll2gdfr3u6br5bd3l3d4u2r3");
     }},
    {"dK", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // K has its own shape on "\" only. On "/" or an overlay table it falls through to the shape
       // of d and gets a frame added.
       if (g.sym == 'K' && g.table == '\\') {
         c.S("bg3h6f6e3c12e3l6f4");
         c.S(c.hc2 + "f2e6");
         c.Fill(12);
         return;
       }
       c.S("lu4l4d4l2u5m+7,-3m+7,3d5l2u4l4d4l");
       if (g.sym == 'K') c.S("l11u5r22d5l11r7u13f3dh3");
     }},
    {"V", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.alternate) {
         c.S("bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3");
       } else {
         // Five bars, each two columns wide and seven rows high, from x -3 to 6. The r that leads
         // into the next bar is still drawn in the old colour, and the next u6 paints over it.
         c.S("bg3c4u6rd6rc14u6rd6rc11u6rd6rc13u6rd6rc9u6rd6");
         c.S("bf2c15r3l17u10r17d10bh2bu2ubu2u");
       }
     }},
    {"g", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S(c.Rot() + "bu5g9r4e5f5r4h9c10d9h3e3f3g3uh2e2f2g2");
       c.S("TA0");
     }},
    {"@", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       c.Disc(g.x, g.y, 3, c.colour);
       if (g.alternate) {
         // A hurricane: the eye wall and two arms spiralling out from it.
         c.Arc(g.x, g.y, 5, c.colour, 0, 360);
         // This keeps the arms round on a 4:3 display whatever the pixel shape: 640 by 480 gives
         // 1, and 640 by 350 gives about 0.73.
         double aspect = (4.0 / 3.0) * c.screen.Height() / c.screen.Width();
         for (int arm = 0; arm < 2; ++arm) {
           int px = 0, py = 0;
           for (int i = 0; i <= 12; ++i) {
             double t = i / 12.0;
             // The radius grows from 5, on the ring just drawn, to 12 at the tip.
             double r = 5 + 7 * t;
             // Each arm sweeps 130 degrees, the first from 90 to 220 and the second half a turn
             // on, from 270 to 400.
             double a = (90 + 180 * arm + 130 * t) * M_PI / 180;
             int qx = g.x + static_cast<int>(std::lround(r * std::cos(a)));
             int qy = g.y - static_cast<int>(std::lround(r * aspect * std::sin(a)));
             // The first of the 13 points has no predecessor, so 12 segments are drawn.
             if (i > 0) c.screen.Line(px, py, qx, qy, c.Ink(c.colour));
             px = qx, py = qy;
           }
         }
         c.At(g.x, g.y);
       }
     }},
    {"L", Tables::All,
     [](Canvas& c, const GlyphAt&) {
       c.S("bl3m+2,-7u2r2d2l2r2m+2,7c10l7r8lbu8");
       c.S(c.hc3 + "f2bu6g2bl6h2bd6e2");
     }},
    {"N", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       if (g.alternate) {
         c.S("l3m+2,-7m+4,+1m-2,7br11");
         c.S("c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2");
       } else {
         c.S("u3r2l4bu2u3rf3u3bd10l3gfr2fgl2bd3bl2m-5,-10m+5,-10er4fm+5,10m-5,9gl4");
       }
     }},
    {"i", Tables::All,
     [](Canvas& c, const GlyphAt& g) {
       // An island: the sun, the sea, and a palm tree on a mound drawn from the shore.
       c.CircleAt(g.x - 9, g.y - 8, 3, c.colour);
       // Lower half circles of radius 4 on centres 8 apart meet end to end, which makes one
       // continuous wave from -12 to 12.
       c.Arc(g.x - 8, g.y + 10, 4, c.colour, 180, 360);
       c.Arc(g.x, g.y + 10, 4, c.colour, 180, 360);
       c.Arc(g.x + 8, g.y + 10, 4, c.colour, 180, 360);
       c.At(g.x - 3, g.y + 7);
       c.S("r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7");
       c.S("m+3,-6m-4,1m+5,-2h4m+6,+2d11g2lh6g7r7u7");
       c.Fill();
     }},
};

// An overlay character as table matches rows marked All and no others.
bool Holds(const GlyphRow& row, char table, char sym) {
  if (row.tables == Tables::Primary && table != '/') return false;
  if (row.tables == Tables::Backslash && table != '\\') return false;
  return In(sym, row.symbols);
}

}  // namespace

// The number is the row's place in the table, so inserting or moving a row changes the numbers of
// those after it.
int GlyphRowOf(char table, char sym) {
  for (size_t i = 0; i < std::size(kGlyphRows); ++i)
    if (Holds(kGlyphRows[i], table, sym)) return static_cast<int>(i);
  return -1;
}

int GlyphRowCount() { return static_cast<int>(std::size(kGlyphRows)); }

// The view points into the constant table and stays valid for the whole run. A row out of range
// gives an empty one.
std::string_view GlyphRowSymbols(int row) {
  return row >= 0 && row < GlyphRowCount() ? kGlyphRows[row].symbols : std::string_view{};
}

void DrawPrimaryGlyph(Canvas& c, char table, char sym) {
  int row = GlyphRowOf(table, sym);
  if (row < 0) return;
  // primary and alternate are exact opposites: every table but "/" counts as alternate, overlay
  // characters included.
  const GlyphAt g{table, sym, c.x, c.y, table == '/', table != '/'};
  kGlyphRows[row].draw(c, g);
}

void DrawWeatherGlyph(Canvas& c, char sym) {
  // The symbol point is kept because arcs move the pen to their own centres, and the cases that go
  // on drawing have to come back to it.
  const int x = c.x, y = c.y;
  switch (sym) {
    case '"':
    case 'D':
    case 'F':
      c.Disc(x - 6, y, 3, c.colour);
      c.Disc(x + 6, y, 3, c.colour);
      c.At(x, y);
      if (sym == 'D') c.S("r5d4g2l2bl12r2e2u4");
      if (sym == 'F') {
        c.Arc(x, y + 6, 9, c.colour, 200, 340);
        c.Arc(x, y - 6, 9, c.colour, 20, 160);
        c.At(x, y);
      }
      return;
    case 'I':
      c.Disc(x, y, 3, c.colour);
      // A triangle standing on its tip: from (0,14) up to (-6,4), across to (6,4) and back.
      c.S("bd14m-6,-10r12m-6,10");
      return;
    // Each n returns the pen after its stroke, so all eight rays leave the same centre, 6 above
    // the point. bd14 then puts the tip of the triangle at (0,8).
    case 'G': c.S("bu6nu3ne2nr4nf2nd3ng2nl4nh2bd14m-6,-10r12m-6,10"); return;
    case 'J': c.S("ne6f7u3g3r3"); return;
    case 'H': c.S("br6bu3m-12,+6l4h2u2e2r4m+12,+6r4e2u2h2l4"); return;
    case 'E': c.S("bd6bl6u10erf2re2rf2re2rf"); return;
    case 'b': c.S("d8u16f3l6e3d7br3h2l3g2df2r3f2dg2l3h2"); return;
    case 'd': c.Circle(6, c.colour); return;
    case 'B': c.S("d6u12f3l6e3d6l9r17h3d6e3"); return;
    case 'C':
      c.Circle(12, 12);
      c.Fill(12);
      // The circle is first drawn in 12 to bound the fill, and its rim is repainted in the
      // station's colour only afterwards.
      c.Circle(12, c.colour);
      c.S("bg2c15l4h2u2euhu2e2r3fr3er3f2d2gdfd2g2l2hl3");
      return;
    case ':': c.S("r4l8m+4,7m+4,-7bu3l8e4f4"); return;
    case ';': c.S("e2l2r5l2f2bl8u11m-4,7r8m-4,-7"); return;
    case '[': c.S("bl6u4d4e3f3u6d6br2r4l4u5m+4,-2be2d11l16u7m+16,-5"); return;
    case 'w':
      // A flood: a post standing in two rows of waves.
      c.S("bu9d8");
      for (int row : {-1, 4})
        for (int k = -1; k <= 1; ++k) c.Arc(x + 8 * k, y + row, 4, c.colour, 0, 180);
      c.At(x, y);
      return;
    case 'm': c.S("l2u16r28d16l27"); return;
    case '<':
    case 'g':
      c.S("c12bm+3,+7m-7,-16r8g5");
      // The flag hangs between the staff, running from (3,7) to (-4,-9), and the slope from (4,-9)
      // to (-1,-4). The fill has to start inside it, and (1,-8) lies just under the top edge.
      c.FillFrom(x + 1, y - 8, 12, 12);
      if (sym == 'g') {
        c.S("c12d2r6g5");
        c.FillFrom(x + 1, y - 1, 12, 12);
      }
      return;
    case 'f': c.S("bl6u3r3l3u3r4br2r4l4d6r4"); return;
    case 't': {
      // A tornado: a funnel of flat rings narrowing to the ground.
      constexpr int kRings[][3] = {{0, -9, 10}, {1, -5, 7}, {2, -1, 5}, {1, 3, 3}, {2, 6, 1}};
      // Each entry is an x offset, a y offset and a radius, and the 0.3 flattens the circles into
      // rings.
      for (const auto& ring : kRings)
        c.screen.Circle(x + ring[0], y + ring[1], ring[2], c.Ink(c.colour), 0.3);
      c.At(x, y);
      return;
    }
    case 'l': {
      // An area: the last digit of the colour value picks the shape, the rest is its colour.
      int shape = c.colour % 10;
      // DrawFigure packs the value as colour times ten plus shape: 125 is shape 5 in colour 12.
      int ink = c.Ink(c.colour / 10);
      int dx = c.x2 - x, dy = c.y2 - y;
      switch (shape) {
        case 0:
        case 5:
          // Only the horizontal offset sets the radius, and the height of the area plays no part.
          // Shape 5 is the filled form of 0, as 8 is of 3 and 9 of 4.
          c.CircleAt(x, y, std::abs(dx), ink);
          if (shape == 5) c.FillArea(x, y, ink);
          break;
        case 1:
        // One line serves both shapes, since DrawFigure has already put the corner on the west
        // side for 6.
        case 6: c.screen.Line(x, y, c.x2, c.y2, ink); break;
        case 3:
        case 8:
          // The point is the apex and the base is mirrored about it: with x 100 and x2 110 it runs
          // from 90 to 110.
          c.screen.Line(x, y, x - dx, c.y2, ink);
          c.screen.Line(x - dx, c.y2, c.x2, c.y2, ink);
          c.screen.Line(c.x2, c.y2, x, y, ink);
          // The fill starts halfway between apex and base, and a triangle only 2 pixels high has
          // no room for that.
          if (shape == 8 && std::abs(dy) > 2) c.FillArea(x, y + dy / 2, ink);
          break;
        case 4: c.screen.Box(x, y, c.x2, c.y2, ink); break;
        case 9: c.screen.FillBox(x, y, c.x2, c.y2, ink); break;
        // The digits 2 and 7 end up here. A shape that is no digit does not, as DrawFigure turns
        // it into 4.
        default:
          // Shapes we have no figure for show as a dashed box.
          c.screen.Line(x, y, c.x2, y, ink, 0x00FF);
          c.screen.Line(c.x2, y, c.x2, c.y2, ink, 0x00FF);
          c.screen.Line(c.x2, c.y2, x, c.y2, ink, 0x00FF);
          c.screen.Line(x, c.y2, x, y, ink, 0x00FF);
          break;
      }
      c.At(x, y);
      return;
    }
    default: return;
  }
}

// The tests are independent, and one symbol can pass several. On "\" T gets the cloud, the slanted
// strokes and the lightning, p the cloud and the sun, and "(" the cloud alone.
void DrawDecorations(Canvas& c, char table, char sym) {
  const int x = c.x, y = c.y;
  const bool alt = table == '\\';
  if (alt && In(sym, "`pT(")) {
    // A cloud: three puffs over a two-line base.
    c.Arc(x + 9, y + 2, 5, c.colour, 0, 200);
    c.Arc(x, y, 8, c.colour, 10, 170);
    // This arc must stay last of the three: it leaves the pen at (-9,2), and the base string
    // counts from there.
    c.Arc(x - 9, y + 2, 5, c.colour, -20, 180);
    c.S("br8l4r19bd2bl28r19");
  }
  if (sym == '`' && table == '/') {
    c.S("bf2l5e3r4f3l4bu4eh2u4d3f5r4l4u4l5f3g2");
    c.Fill();
  }
  if (alt && (sym == 'U' || sym == 'p')) {
    // For p the cloud has already moved the pen, so the rays need it set back to the symbol point.
    c.At(x, y);
    c.S(c.hc3 + "bl23r8bd4bf4g5bd4br16u6br10bu3f5bu13r7");
    c.Arc(x, y, sym == 'p' ? 11 : 8, sym == 'p' ? 14 : c.colour, 0, 180);
  }
  if (alt && In(sym, "`eT")) {
    if (sym == 'e') c.S("bd2l3e4f4l4bl12l3e4f4l4br20e4f4l8");
    // No At comes first, because the string carries on from where the last one ended. After the
    // cloud that is (5,4), so bg7bl15 leads to (-17,11), and e4 and g4 with hops of 8 between them
    // make four parallel strokes.
    c.S("bg7bl15e4br8g4br8e4br8g4");
  }
  if (alt && sym == 'T') {
    // The storm cloud's dark underside, then the lightning bolt out of it.
    c.Arc(x - 6, y + 4, 5, c.colour, 180, 360);
    c.Arc(x + 6, y + 4, 5, c.colour, 180, 360);
    c.At(x + 2, y + 12);
    // The bolt closes on itself at (-1,12), measured from the symbol point. In m-11,13 the sign on
    // x alone makes the whole move relative.
    c.S("c15bl3u2g6m+5,-11f2m+6,-11m+4,3m-11,13");
    // At 4 below the point the bolt spans roughly x 2 to 6, so this start lies inside it. A start
    // outside would flood the surroundings.
    c.FillFrom(x + 4, y + 4, 15, 15);
  }
}

}  // namespace display
