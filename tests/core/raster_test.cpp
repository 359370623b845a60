// The canvas, pixel by pixel on small cases: '.' is colour 0, a hex digit any other colour.

#include "core/raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/font.h"

namespace {

using core::Raster;

std::string Picture(const Raster& r, int x0, int y0, int x1, int y1) {
  std::string out;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int v = r.PixelAt(x, y);
      out += v == 0 ? '.' : "0123456789ABCDEF"[v & 15];
    }
    out += '\n';
  }
  return out;
}

// Every pixel of the active page that is not 0.
int InkCount(const Raster& r) {
  int n = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) n += r.PixelAt(x, y) != 0;
  return n;
}

bool SamePage(const Raster& a, const Raster& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelAt(x, y) != b.PixelAt(x, y)) return false;
  return true;
}

TEST(RasterLine, RoundsTheMinorAxisAndDrawsBothEnds) {
  Raster r;
  r.Line(0, 0, 5, 2, 1);
  EXPECT_EQ(Picture(r, 0, 0, 6, 3),
            "11.....\n"
            "..11...\n"
            "....11.\n"
            ".......\n");
  r.Clear();
  r.Line(2, 3, 2, 0, 4);  // upwards
  r.Line(4, 1, 4, 1, 5);  // a single point
  EXPECT_EQ(Picture(r, 0, 0, 5, 4),
            "..4...\n"
            "..4.5.\n"
            "..4...\n"
            "..4...\n"
            "......\n");
}

TEST(RasterLine, StyleRepeatsFromTheFirstPointMostSignificantBitFirst) {
  Raster r;
  r.Line(0, 0, 31, 0, 2, 0x00FF);
  r.Line(0, 1, 19, 1, 3, 0xA000);  // two dots, then nothing for 13 steps
  r.Line(19, 2, 0, 2, 4, 0xC000);  // drawn from the right end
  EXPECT_EQ(Picture(r, 0, 0, 31, 2),
            "........22222222........22222222\n"
            "3.3.............3.3.............\n"
            "..44..............44............\n");
}

TEST(RasterLine, FarEndsKeepTheDirectionAndTheStylePhase) {
  // The visible part of a line with far-off ends is the same as that of a short line with
  // the same direction through the same lattice points.
  struct Case {
    int fx0, fy0, fx1, fy1;  // far line
    int nx0, ny0, nx1, ny1;  // the same pixels from a near line
  } cases[] = {
      {0, 0, 200000, 100000, 0, 0, 700, 350},
      {-1000, -2000, 1000, 2000, 0, 0, 175, 350},
      {-2000000000, 5, 2000000000, 5, 0, 5, 639, 5},
      {639, -70000, 639, 70000, 639, 0, 639, 349},
  };
  for (const auto& c : cases) {
    Raster far, near;
    far.Line(c.fx0, c.fy0, c.fx1, c.fy1, 9);
    near.Line(c.nx0, c.ny0, c.nx1, c.ny1, 9);
    EXPECT_TRUE(SamePage(far, near)) << c.fx0 << "," << c.fy0 << " " << c.fx1 << "," << c.fy1;
  }
  // One dot every 16 steps, counted from the first point even though it is off screen.
  Raster r;
  r.Line(-5, 3, 100, 3, 1, 0x8000);
  EXPECT_EQ(r.PixelAt(11, 3), 1);
  EXPECT_EQ(r.PixelAt(27, 3), 1);
  EXPECT_EQ(InkCount(r), 6);  // x = 11, 27, 43, 59, 75, 91
  // Wholly outside: nothing, and no time spent walking it.
  r.Clear();
  r.Line(-2000000000, -5, 2000000000, -5, 1);
  r.Line(700, -100, 2000000000, 2000000000, 1);
  EXPECT_EQ(InkCount(r), 0);
}

TEST(RasterBox, OutlineFillAndClipping) {
  Raster r;
  r.Box(4, 3, 1, 1, 2);  // corners in any order
  r.FillBox(7, 1, 6, 2, 5);
  EXPECT_EQ(Picture(r, 0, 0, 8, 4),
            ".........\n"
            ".2222.55.\n"
            ".2..2.55.\n"
            ".2222....\n"
            ".........\n");
  r.Clear();
  r.Box(0, 0, 5, 2, 3, 0xAAAA);  // the style runs along each side
  EXPECT_EQ(Picture(r, 0, 0, 6, 3),
            "3.3.3..\n"
            "3....3.\n"
            "3.3.3..\n"
            ".......\n");
  r.Clear();
  r.FillBox(-50, 340, 2000, 2000, 1);
  EXPECT_EQ(InkCount(r), 640 * 10);
}

TEST(RasterCircle, FourToThreeAspectMakesTheCursorMark) {
  // Radius 4 on 350 lines is 9 x 7 pixels: the map cursor mark.
  Raster r;
  r.Circle(10, 10, 4, 14);
  EXPECT_EQ(Picture(r, 6, 7, 14, 13),
            "..EEEEE..\n"
            ".E.....E.\n"
            "E.......E\n"
            "E.......E\n"
            "E.......E\n"
            ".E.....E.\n"
            "..EEEEE..\n");
  EXPECT_EQ(InkCount(r), 20);
  // On 200 lines the same radius is 9 x 5.
  r.SetGeometry(200, 16);
  r.Circle(10, 10, 4, 14);
  EXPECT_EQ(Picture(r, 6, 8, 14, 12),
            "..EEEEE..\n"
            ".E.....E.\n"
            "E.......E\n"
            ".E.....E.\n"
            "..EEEEE..\n");
}

TEST(RasterCircle, ExplicitAspectSmallRadiiAndTallEllipses) {
  Raster r;
  r.Circle(3, 3, 3, 1, 1.0);
  r.Circle(10, 1, 1, 2, 1.0);
  r.Circle(10, 5, 0, 3);
  EXPECT_EQ(Picture(r, 0, 0, 12, 6),
            "..111.....2..\n"
            ".1...1...2.2.\n"
            "1.....1...2..\n"
            "1.....1......\n"
            "1.....1......\n"
            ".1...1....3..\n"
            "..111........\n");
  // Above 1 the radius is the vertical one.
  r.Clear();
  r.Circle(3, 5, 5, 4, 2.5);
  EXPECT_EQ(Picture(r, 0, 0, 6, 10),
            "...4...\n"
            "..4.4..\n"
            ".4...4.\n"
            ".4...4.\n"
            ".4...4.\n"
            ".4...4.\n"
            ".4...4.\n"
            ".4...4.\n"
            ".4...4.\n"
            "..4.4..\n"
            "...4...\n");
}

TEST(RasterCircle, ArcsAndTheirSpokes) {
  Raster r;
  r.Arc(5, 5, 5, 3, 0, M_PI / 2, 1.0);  // north-east quarter
  EXPECT_EQ(Picture(r, 0, 0, 10, 6),
            ".....333...\n"
            "........3..\n"
            ".........3.\n"
            "..........3\n"
            "..........3\n"
            "..........3\n"
            "...........\n");
  r.Clear();
  r.Arc(5, 5, 5, 3, -M_PI / 2, -M_PI, 1.0);  // north-west quarter with both radii
  EXPECT_EQ(Picture(r, 0, 0, 10, 6),
            "...333.....\n"
            "..3..3.....\n"
            ".3...3.....\n"
            "3....3.....\n"
            "3....3.....\n"
            "333333.....\n"
            "...........\n");
  // Start above end wraps through east: everything but the west half's middle.
  r.Clear();
  r.Arc(5, 5, 5, 3, 3 * M_PI / 2, M_PI / 2, 1.0);
  EXPECT_EQ(r.PixelAt(10, 5), 3);
  EXPECT_EQ(r.PixelAt(0, 5), 0);
  // The lower half ends at a whole turn: both its ends are drawn.
  r.Clear();
  r.Arc(5, 5, 5, 3, M_PI, 2 * M_PI, 1.0);
  EXPECT_EQ(r.PixelAt(0, 5), 3);
  EXPECT_EQ(r.PixelAt(10, 5), 3);
  EXPECT_EQ(r.PixelAt(5, 0), 0);
}

// Small circles are drawn from their outline kept once; a whole arc walks the ellipse itself.
TEST(RasterCircle, KeptOutlinesAreTheWalkedOnes) {
  for (int height : {350, 200}) {
    Raster circle, arc;
    circle.SetGeometry(height, 16);
    arc.SetGeometry(height, 16);
    std::mt19937 random(7);
    for (int radius = 0; radius <= 70; ++radius)
      for (double aspect : {0.0, 0.3, 1.0, 1.7, 4.0})
        for (int k = 0; k < 6; ++k) {
          // Centres on the page, across its edges and off it.
          int cx = static_cast<int>(random() % 800) - 80,
              cy = static_cast<int>(random() % 500) - 80;
          circle.Clear();
          arc.Clear();
          circle.Circle(cx, cy, radius, 9, aspect);
          arc.Arc(cx, cy, radius, 9, 0, 2 * M_PI, aspect);
          ASSERT_EQ(std::memcmp(circle.PageData(0), arc.PageData(0), 640 * size_t(height)), 0)
              << "radius " << radius << " aspect " << aspect << " at " << cx << "," << cy;
        }
  }
}

TEST(RasterPaint, FillsUpToTheBorderOnly) {
  Raster r;
  r.Box(0, 0, 6, 4, 4);
  r.Line(3, 1, 3, 3, 2);  // a wall in the fill colour is no border
  r.Pixel(8, 2, 7);
  r.Paint(1, 1, 2, 4);
  EXPECT_EQ(Picture(r, 0, 0, 9, 5),
            "4444444...\n"
            "4222224...\n"
            "4222224.7.\n"
            "4222224...\n"
            "4444444...\n"
            "..........\n");
  // Started on the border: nothing. Around a gap: the whole screen but the border.
  Raster open;
  open.Box(0, 0, 6, 4, 4);
  open.Paint(0, 0, 1, 4);
  EXPECT_EQ(InkCount(open), 20);
  open.Pixel(6, 2, 0);
  open.Paint(2, 2, 1, 4);
  EXPECT_EQ(InkCount(open), 640 * 350);
}

TEST(RasterPaint, TheClipRectangleBoundsTheFill) {
  Raster clipped, whole;
  for (auto* r : {&clipped, &whole}) {
    r->Box(300, 160, 340, 190, 12);
    r->Line(305, 170, 335, 170, 4);  // a line of another colour does not stop it
    r->Pixel(320, 180, 9);
  }
  // A clip wider than the shape changes nothing; corners in any order.
  clipped.Paint(320, 175, 9, 12, {351, 206, 289, 144});
  whole.Paint(320, 175, 9, 12);
  EXPECT_TRUE(SamePage(clipped, whole));
  // An open area fills the clip and no more, the page's edge included.
  Raster open;
  open.Paint(100, 100, 9, 12, {69, 69, 131, 131});
  EXPECT_EQ(InkCount(open), 63 * 63);
  EXPECT_EQ(open.PixelAt(132, 100), 0);
  open.Clear();
  open.Paint(5, 5, 9, 12, {-26, -26, 36, 36});
  EXPECT_EQ(InkCount(open), 37 * 37);
  // Outside the clip, or on the border, nothing.
  open.Clear();
  open.Pixel(10, 10, 12);
  open.Paint(10, 10, 9, 12, {0, 0, 20, 20});
  open.Paint(30, 30, 9, 12, {0, 0, 20, 20});
  EXPECT_EQ(InkCount(open), 1);
}

TEST(RasterPaint, CirclesHoldTheirFill) {
  // Filled discs (symbols, DF circles) are a circle and a fill from its centre in one colour.
  for (int radius : {1, 2, 3, 5, 10, 11, 37, 120}) {
    for (double aspect : {0.0, 1.0, 0.4}) {
      Raster r;
      r.Circle(320, 175, radius, 5, aspect);
      int outline = InkCount(r);
      r.Paint(320, 175, 5, 5);
      int filled = InkCount(r);
      EXPECT_GE(filled, outline);
      EXPECT_EQ(r.PixelAt(320 + radius + 1, 175), 0) << radius << " " << aspect;
      EXPECT_EQ(r.PixelAt(0, 0), 0) << radius << " " << aspect;
      EXPECT_LT(filled, 4 * (radius + 1) * (radius + 1)) << radius << " " << aspect;
    }
  }
}

TEST(RasterImage, GetAndPutWithXorAndPset) {
  Raster r;
  r.Line(0, 0, 2, 0, 14);
  r.Pixel(1, 1, 3);
  core::Image mark = r.GetImage(2, 1, 0, 0);  // corners in any order
  ASSERT_EQ(mark.width, 3);
  ASSERT_EQ(mark.height, 2);
  r.FillBox(10, 0, 13, 2, 1);
  r.PutImage(10, 0, mark);  // XOR: 14 ^ 1 = 15, 3 ^ 1 = 2
  EXPECT_EQ(Picture(r, 10, 0, 13, 2), "FFF1\n1211\n1111\n");
  r.PutImage(10, 0, mark);  // the same XOR again restores the background
  EXPECT_EQ(Picture(r, 10, 0, 13, 2), "1111\n1111\n1111\n");
  r.PutImage(10, 0, mark, core::PutMode::Pset);
  EXPECT_EQ(Picture(r, 10, 0, 13, 2), "EEE1\n.3.1\n1111\n");
  // Off the edges: the outside part is dropped; what was on the page goes back where it was.
  r.PutImage(638, 349, mark, core::PutMode::Pset);
  EXPECT_EQ(r.PixelAt(638, 349), 14);
  EXPECT_EQ(r.PixelAt(639, 349), 14);
  core::Image edge = r.GetImage(637, 348, 640, 350);
  EXPECT_EQ(edge.pixels, (std::vector<uint8_t>{0, 0, 0, 0, 14, 14}));
  r.FillBox(630, 340, 639, 349, 0);
  r.PutImage(637, 348, edge);
  EXPECT_EQ(Picture(r, 636, 347, 639, 349), "....\n....\n..EE\n");
  core::Image corner = r.GetImage(-3, -2, 1, 0);
  EXPECT_EQ(corner.width * corner.height, 2);
  EXPECT_EQ(r.GetImage(-9, -9, -1, -1).pixels.size(), 0u);
}

// Cutouts put and tested sixteen pixels at a time, against the same pixel by pixel: of any
// width, with holes, wholly on the page and cut by each of its edges.
TEST(RasterCutout, PutAndMeetAgreeWithPixelByPixel) {
  std::mt19937 random(77);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Raster page, expected;
  for (int n = 0; n < 3000; ++n) {
    const int width = 1 + below(n % 3 == 0 ? 40 : 16), height = 1 + below(20);
    std::vector<int> values(static_cast<size_t>(width * height));
    const int holes = below(4);  // none, a few, half, most
    for (int& v : values) v = below(4) < holes ? -1 : below(16);
    auto value = [&](int px, int py) { return values[static_cast<size_t>(py * width + px)]; };
    const int left = below(9) - 4, top = below(9) - 4;
    const auto cut = core::MakeCutout(0, 0, width - 1, height - 1, -left, -top, value);
    // Places near every edge and corner, and in the middle.
    const int x =
        std::array{-width, 0, 300, 630, 645}[static_cast<size_t>(below(5))] + below(30) - 15;
    const int y =
        std::array{-height, 0, 170, 340, 355}[static_cast<size_t>(below(5))] + below(30) - 15;
    page.Clear(below(16));
    for (int k = 0; k < 30; ++k)
      page.Line(below(700) - 30, below(400) - 25, below(700) - 30, below(400) - 25, below(16));
    expected = page;
    const int colour = below(16);
    bool meets = false;
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px) {
        const int sx = x + left + px, sy = y + top + py;
        if (value(px, py) < 0 || sx < 0 || sx >= Raster::kWidth || sy < 0 || sy >= 350) continue;
        meets = meets || page.PixelAt(sx, sy) == colour;
        expected.Pixel(sx, sy, value(px, py));
      }
    ASSERT_EQ(page.CutoutMeets(x, y, cut, colour), meets) << n;
    page.PutCutout(x, y, cut);
    ASSERT_EQ(std::memcmp(page.PageData(0), expected.PageData(0), Raster::kWidth * 350), 0) << n;
  }
}

// Rows of sixteen pixels as bits, read and set, against the same pixel by pixel, on the page
// and across each of its edges.
TEST(RasterBits, ColourBitsAndSetBitsAgreeWithPixelByPixel) {
  std::mt19937 random(78);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Raster page, expected;
  for (int n = 0; n < 2000; ++n) {
    page.Clear(below(3));
    for (int k = 0; k < 30; ++k)
      page.Line(below(700) - 30, below(400) - 25, below(700) - 30, below(400) - 25, below(3));
    const int rows = 1 + below(20);
    const int x = std::array{-20, 0, 300, 624, 635}[static_cast<size_t>(below(5))] + below(9) - 4;
    const int y =
        std::array{-rows, 0, 170, 350 - rows, 345}[static_cast<size_t>(below(5))] + below(9) - 4;
    const int colour = below(3);
    std::vector<uint32_t> bits(static_cast<size_t>(rows));
    page.ColourBits(x, y, rows, colour, bits.data());
    expected = page;
    for (int r = 0; r < rows; ++r) {
      uint32_t want = 0;
      for (int c = 0; c < 16; ++c)
        if (page.PixelAt(x + c, y + r) == colour) want |= 1u << c;
      ASSERT_EQ(bits[static_cast<size_t>(r)], want) << n << " row " << r;
      bits[static_cast<size_t>(r)] = random() & 0xFFFF;
      for (int c = 0; c < 16; ++c)
        if (bits[static_cast<size_t>(r)] >> c & 1) expected.Pixel(x + c, y + r, 9);
    }
    page.SetBits(x, y, rows, bits.data(), 9);
    ASSERT_EQ(std::memcmp(page.PageData(0), expected.PageData(0), Raster::kWidth * 350), 0) << n;
  }
}

// Every primitive takes any int: what lies off the page is clipped, what lies wholly off it
// draws nothing and costs no walk along it.
TEST(RasterClipping, AnyIntDrawsOnlyWhatIsOnThePage) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Box {
    int x0, y0, x1, y1;
    bool on_page;
  } boxes[] = {
      {700, 10, 720, 20, false},
      {-30, 10, -20, 20, false},
      {10, 360, 20, 400, false},
      {10, -40, 20, -1, false},
      {kMin, kMin, kMin, kMin, false},
      {kMax, kMax, kMax, kMax, false},
      {kMin, 5, -1, 9, false},
      {640, kMin, kMax, kMax, false},
      {kMin, kMin, kMax, kMax, true},
      {630, 190, 700, 400, true},
      {-5, -5, 0, 0, true},
      {kMin, 100, kMax, 100, true},
  };
  for (int height : {350, 200}) {
    for (const auto& b : boxes) {
      Raster r;
      r.SetGeometry(height, 16);
      r.FillBox(b.x0, b.y0, b.x1, b.y1, 3);
      EXPECT_EQ(InkCount(r) > 0, b.on_page) << "fill " << b.x0 << "," << b.y0;
      r.Clear();
      r.Box(b.x0, b.y0, b.x1, b.y1, 3);
      r.Line(b.x0, b.y0, b.x1, b.y1, 3);
      if (!b.on_page) {
        EXPECT_EQ(InkCount(r), 0) << "box " << b.x0 << "," << b.y0;
      }
      r.Clear();
      core::Image image = r.GetImage(b.x0, b.y0, b.x1, b.y1);
      EXPECT_EQ(image.pixels.empty(), !b.on_page) << "get " << b.x0 << "," << b.y0;
      r.PutImage(b.x0, b.y0, image, core::PutMode::Pset);
      r.PutImage(b.x1, b.y1, image, core::PutMode::Pset);
    }
  }
  Raster r;
  for (int at : {kMin, -1000000, -20, 660, 1000000, kMax}) {
    r.Circle(at, 100, 10, 5);
    r.Circle(100, at, 10, 5);
    r.Arc(at, at, 10, 5, -1, -2);
    r.Paint(at, 100, 5, 5);
    r.Paint(100, 100, 5, 5, {at, at, at, at});
    for (int h : {8, 14, kMax, kMin}) r.DrawChar(at, at, 'A', 5, 6, h);
    r.DrawChar(at, 100, 'A', 5, 6, 14);
  }
  EXPECT_EQ(InkCount(r), 0);
  // Radii no page can hold: those crossing the page draw their part, closed across it.
  r.Circle(320, 175, kMax, 5);
  r.Circle(kMin, kMin, kMax, 5);
  r.Circle(kMax, kMax, kMax, 5, 1e-300);
  r.Arc(kMax, kMax, kMax, 5, -0.5, -1.5);
  EXPECT_EQ(InkCount(r), 0);
  r.Circle(320, 175 + 1000000, 1000000, 5, 1);  // its top runs flat through the centre row
  EXPECT_EQ(Picture(r, 0, 174, 639, 176), std::string(640, '.') + "\n" + std::string(640, '5') +
                                              "\n" + std::string(640, '.') + "\n");
  r.Clear();
  r.Circle(-1000000 + 100, 100, 1000000, 5, 1);  // its right side runs down column 100
  for (int y = 0; y < r.Height(); ++y) ASSERT_EQ(r.PixelAt(100, y), 5) << y;
}

TEST(RasterPalette, EgaValuesOn350LinesStandardColoursOn200) {
  Raster r;
  auto rgb = [&](int entry) {
    auto c = r.ColourOf(entry);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  };
  EXPECT_EQ(rgb(6), "170,85,0");  // brown at power-on
  EXPECT_EQ(rgb(8), "85,85,85");
  EXPECT_EQ(rgb(9), "85,85,255");
  EXPECT_EQ(rgb(15), "255,255,255");
  r.SetPalette(6, 6);  // the EGA's own colour 6: dark yellow
  EXPECT_EQ(rgb(6), "170,170,0");
  EXPECT_EQ(r.PaletteEntry(6), 6);
  r.SetPalette(1, 63);
  EXPECT_EQ(rgb(1), "255,255,255");
  r.SetGeometry(350, 16);  // a mode change restores the palette
  EXPECT_EQ(rgb(6), "170,85,0");
  r.SetGeometry(200, 16);
  r.SetPalette(6, 6);  // on 200 lines colour 6 is brown itself
  EXPECT_EQ(rgb(6), "170,85,0");
  r.SetPalette(0, 1);
  EXPECT_EQ(rgb(0), "0,0,170");
}

TEST(RasterPages, DrawingGoesToTheActivePageOnly) {
  Raster r;
  r.SetActivePage(1);
  r.FillBox(0, 0, 639, 349, 3);
  EXPECT_EQ(r.PageData(0)[0], 0);
  EXPECT_EQ(r.PageData(1)[0], 3);
  r.SetVisualPage(1);
  r.SetActivePage(0);
  EXPECT_EQ(r.PixelAt(0, 0), 0);
  EXPECT_EQ(r.VisualPage(), 1);
  r.SetActivePage(7);  // no such page: the last one
  EXPECT_EQ(r.ActivePage(), 1);
  r.SetGeometry(350, 16);  // a mode change clears both and shows page 0
  EXPECT_EQ(r.PageData(1)[0], 0);
  EXPECT_EQ(r.VisualPage(), 0);
}

TEST(RasterTwoColour, EveryColourButZeroIsWhiteAndTextStaysReadable) {
  Raster r;
  r.SetGeometry(200, 2);
  r.Pixel(0, 0, 4);
  r.Line(0, 1, 1, 1, 1);
  EXPECT_EQ(Picture(r, 0, 0, 1, 1), "F.\nFF\n");
  core::Image img = r.GetImage(0, 0, 1, 1);
  r.PutImage(0, 0, img);  // XOR of white on white is black
  EXPECT_EQ(Picture(r, 0, 0, 1, 1), "..\n..\n");
  // Yellow on blue would be white on white; it is drawn white on black.
  r.DrawChar(8, 0, 219, 14, 1, 8);  // a full block
  r.DrawChar(16, 0, ' ', 0, 7, 8);  // black on grey: inverse
  EXPECT_EQ(r.PixelAt(8, 0), 15);
  EXPECT_EQ(r.PixelAt(16, 0), 15);
  r.DrawChar(24, 0, ' ', 14, 1, 8);
  EXPECT_EQ(r.PixelAt(24, 0), 0);
}

TEST(RasterText, CellsComeFromTheShippedFonts) {
  Raster r;
  r.DrawChar(8, 14, 'A', 14, 1, 14);
  EXPECT_EQ(Picture(r, 8, 14, 15, 27),
            "11111111\n"
            "11111111\n"
            "111E1111\n"
            "11EEE111\n"
            "1EE1EE11\n"
            "EE111EE1\n"
            "EE111EE1\n"
            "EEEEEEE1\n"
            "EE111EE1\n"
            "EE111EE1\n"
            "EE111EE1\n"
            "11111111\n"
            "11111111\n"
            "11111111\n");
  r.DrawChar(0, 0, 'A', 15, 0, 8);
  EXPECT_EQ(Picture(r, 0, 0, 7, 7),
            "..FF....\n"
            ".FFFF...\n"
            "FF..FF..\n"
            "FF..FF..\n"
            "FFFFFF..\n"
            "FF..FF..\n"
            "FF..FF..\n"
            "........\n");
  // The whole code page is there: box drawing and the block characters too.
  for (int row = 0; row < 14; ++row) EXPECT_EQ(core::kFont8x14[219 * 14 + row], 0xFF);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(core::kFont8x8[' ' * 8 + row], 0);
  EXPECT_EQ(core::kFont8x14[0xC4 * 14 + 7], 0xFF);  // the middle of a horizontal box line
}

TEST(RasterText, ARunOfTextDrawsWhatItsCellsDrawOneByOne) {
  // Runs on the page, across its edges and past them, in both fonts' heights and others, on
  // both kinds of screen, over a page of other colours.
  std::mt19937 random(77);
  std::string text;
  for (int i = 0; i < 90; ++i) text += static_cast<char>(random() % 256);
  struct Case {
    int height, colours, x, y, cell;
  } cases[] = {
      {350, 16, 0, 0, 14},   {350, 16, 17, 300, 14}, {350, 16, 632, 100, 14}, {350, 16, -20, 5, 14},
      {350, 16, 8, 340, 14}, {350, 16, 8, -5, 14},   {200, 16, 40, 192, 8},   {200, 16, 3, 0, 8},
      {200, 2, 0, 8, 8},     {350, 2, 64, 14, 14},   {350, 16, 0, 0, 10},     {350, 16, 0, 0, 20},
      {350, 16, 0, 0, 0},    {200, 16, 0, 196, 8},   {350, 16, -4000, 0, 14},
  };
  for (const auto& c : cases) {
    for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{80}, text.size()}) {
      for (auto [fg, bg] :
           {std::pair{14, 0}, std::pair{0, 7}, std::pair{9, 9}, std::pair{31, -3}}) {
        Raster run, cells;
        for (auto* r : {&run, &cells}) {
          r->SetGeometry(c.height, c.colours);
          r->FillBox(100, 0, 300, 349, 5);
        }
        std::string_view drawn(text.data(), length);
        run.DrawText(c.x, c.y, drawn, fg, bg, c.cell);
        for (size_t i = 0; i < length; ++i)
          cells.DrawChar(c.x + 8 * static_cast<int>(i), c.y, static_cast<unsigned char>(drawn[i]),
                         fg, bg, c.cell);
        ASSERT_EQ(0, std::memcmp(run.PageData(0), cells.PageData(0),
                                 static_cast<size_t>(run.Width() * run.Height())))
            << c.x << "," << c.y << " cell " << c.cell << " length " << length << " fg " << fg;
      }
    }
  }
}

}  // namespace
