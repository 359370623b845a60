#include "display/pen.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace display {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels Lit(const core::Raster& screen) {
  Pixels lit;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      if (screen.PixelAt(x, y) != 0) lit.insert({x, y});
  return lit;
}

struct Case {
  const char* commands;
  int end_x, end_y;
  Pixels lit;
};

TEST(DrawingString, EachCommandMovesAndDrawsFromThePen) {
  const Case cases[] = {
      {"r3", 13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
      {"U2", 10, 8, {{10, 10}, {10, 9}, {10, 8}}},
      {"d", 10, 11, {{10, 10}, {10, 11}}},  // a missing number is 1
      {"l 2", 8, 10, {{10, 10}, {9, 10}, {8, 10}}},
      {"e2", 12, 8, {{10, 10}, {11, 9}, {12, 8}}},
      {"f", 11, 11, {{10, 10}, {11, 11}}},
      {"g", 9, 11, {{10, 10}, {9, 11}}},
      {"h", 9, 9, {{10, 10}, {9, 9}}},
      {"br3", 13, 10, {}},                              // blind
      {"nr2", 10, 10, {{10, 10}, {11, 10}, {12, 10}}},  // back to the start
      {"bnr2r1", 11, 10, {{10, 10}, {11, 10}}},         // both prefixes, then a stroke
      {"m+2,-1", 12, 9, {{10, 10}, {11, 9}, {12, 9}}},  // a sign on x: relative
      {"bm-2,+3", 8, 13, {}},
      {"bm3,4", 3, 4, {}},          // no sign: absolute
      {"TA90br3", 10, 7, {}},       // counter-clockwise
      {"TA-90bR3", 10, 13, {}},     // a quarter turn clockwise
      {"ta90bm+3,+0", 10, 7, {}},   // relative M turns too
      {"ta90bm20,30", 20, 30, {}},  // absolute M does not
      {"ta90ta0br3", 13, 10, {}},
      {"x5br2", 12, 10, {}},  // unknown letters are skipped
      {"bq,r2", 12, 10, {}},
  };
  for (const auto& c : cases) {
    core::Raster screen;
    Pen pen;
    pen.x = pen.y = 10;
    Draw(screen, pen, c.commands);
    EXPECT_EQ(pen.x, c.end_x) << c.commands;
    EXPECT_EQ(pen.y, c.end_y) << c.commands;
    EXPECT_EQ(Lit(screen), c.lit) << c.commands;
  }
}

TEST(DrawingString, ColourAndRotationCarryOverToTheNextString) {
  core::Raster screen;
  Pen pen;
  pen.x = pen.y = 50;
  Draw(screen, pen, "c4TA90");
  Draw(screen, pen, "r2");
  EXPECT_EQ(screen.PixelAt(50, 48), 4);
  EXPECT_EQ(pen.colour, 4);
  EXPECT_EQ(pen.angle, 90);
  Draw(screen, pen, "ta400");  // out of range: ignored
  EXPECT_EQ(pen.angle, 90);
}

TEST(DrawingString, ForcedColourWins) {
  core::Raster screen;
  Pen pen;
  pen.forced = 8;
  pen.x = pen.y = 5;
  Draw(screen, pen, "c12r3c0d2");
  for (auto [x, y] : Lit(screen)) EXPECT_EQ(screen.PixelAt(x, y), 8);
  EXPECT_EQ(Lit(screen).size(), 6u);
}

TEST(DrawingString, DamagedTextNeverFails) {
  core::Raster screen;
  Pen pen;
  pen.x = pen.y = 100;
  Draw(screen, pen, "r99999999999999999999d-99999999m,tA-c-f+++,,,\x01\xff mx,y b n");
  // The huge numbers are cut to the longest move: one stroke to the right edge along the
  // first row, then strokes wholly off the page. Nothing else is touched.
  Pixels row;
  for (int x = 100; x < 640; ++x) row.insert({x, 100});
  EXPECT_EQ(Lit(screen), row);
  EXPECT_LE(std::abs(pen.x), 200000);
  EXPECT_LE(std::abs(pen.y), 200000);
  Pen before = pen;
  Draw(screen, pen, "");
  EXPECT_EQ(Lit(screen), row);
  EXPECT_EQ(pen.x, before.x);
  EXPECT_EQ(pen.y, before.y);
}

TEST(DrawingString, StrokesAreTheRastersLines) {
  std::mt19937 rng(11);
  core::Raster ours, theirs;
  for (int n = 0; n < 1000; ++n) {
    int x0 = static_cast<int>(rng() % 640), y0 = static_cast<int>(rng() % 350);
    int dx = static_cast<int>(rng() % 61) - 30, dy = static_cast<int>(rng() % 61) - 30;
    ours.Clear(), theirs.Clear();
    Pen pen;
    pen.x = x0, pen.y = y0;
    Draw(ours, pen,
         "m" + std::string(dx < 0 ? "-" : "+") + std::to_string(std::abs(dx)) + "," +
             std::to_string(dy));
    theirs.Line(x0, y0, x0 + dx, y0 + dy, 15);
    for (int y = y0 - 31; y <= y0 + 31; ++y)
      for (int x = x0 - 31; x <= x0 + 31; ++x)
        ASSERT_EQ(ours.PixelAt(x, y), theirs.PixelAt(x, y))
            << x0 << "," << y0 << " by " << dx << "," << dy << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace display
