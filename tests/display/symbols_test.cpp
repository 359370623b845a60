#include "display/symbols.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "display/canvas.h"
#include "support/golden.h"
#include "support/test_program.h"

namespace display {
namespace {

using vorntest::TestProgram;

constexpr int kX = 320, kY = 175;

std::vector<uint8_t> Page(TestProgram& t) {
  auto& s = t.screen();
  const uint8_t* data = s.PageData(0);
  return {data, data + s.Width() * s.Height()};
}

std::vector<uint8_t> Drawn(TestProgram& t, const std::string& code, double course = 0,
                           int colour = 15) {
  t.screen().Clear();
  DrawSymbol(t.program(), code, course, kX, kY, colour);
  return Page(t);
}

// Every code of both tables, and the overlay tables for the characters that have a shape.
std::vector<std::string> AllCodes() {
  std::vector<std::string> codes;
  for (int ch = 33; ch <= 126; ++ch) {
    codes.push_back(std::string("/") + static_cast<char>(ch));
    codes.push_back(std::string("\\") + static_cast<char>(ch));
    codes.push_back(std::string("7") + static_cast<char>(ch));
    codes.push_back(std::string("Q") + static_cast<char>(ch));
  }
  return codes;
}

TEST(SymbolChart, ShowsBothTables) {
  TestProgram t;
  SymbolChart(t.program());
  EXPECT_EQ(t->core.CurPage, "SYMB");
  EXPECT_TRUE(vorntest::MatchesGolden(t, "symbol_chart"));
}

TEST(DrawSymbol, EverySymbolStaysNearItsPoint) {
  // A fill whose outline is not closed would run over the whole screen; the given strings of
  // the sun rays and the cloud reach 23 pixels, the signpost 26.
  TestProgram t;
  for (const auto& code : AllCodes()) {
    if (code == "\\l") continue;
    int reach = code == "\\m" ? 27 : 24;
    for (int colour : {15, 9, 8})
      for (double course : {0.0, 225.0}) {
        auto page = Drawn(t, code, course, colour);
        int far = 0;
        for (int y = 0; y < t.screen().Height(); ++y)
          for (int x = 0; x < t.screen().Width(); ++x)
            if (page[static_cast<size_t>(y * 640 + x)] != 0 &&
                (std::abs(x - kX) > reach || std::abs(y - kY) > reach))
              ++far;
        EXPECT_EQ(far, 0) << code << " colour " << colour << " course " << course;
      }
  }
  // The 200-line screens, in 16 colours and in two.
  for (int mode : {8, 2}) {
    ASSERT_TRUE(t.platform().SetMode(mode));
    auto& screen = t.screen();
    for (const auto& code : AllCodes()) {
      if (code == "\\l") continue;
      int reach = code == "\\m" ? 27 : 24;
      screen.Clear();
      DrawSymbol(t.program(), code, 0, kX, 100, 12);
      int far = 0;
      for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
          if (screen.PixelAt(x, y) != 0 && (std::abs(x - kX) > reach || std::abs(y - 100) > reach))
            ++far;
      EXPECT_EQ(far, 0) << code << " in mode " << mode;
    }
  }
}

// The glyph table is tried in order: every row must be the first to hold some symbol of one
// table and draw it (no row shadowed whole by the rows above it, none drawing nothing).
TEST(GlyphTable, EveryRowDrawsSomeSymbolFirst) {
  TestProgram t;
  ASSERT_EQ(LoadOverlayGlyphs(t.program()), core::FileStatus::Ok);
  const std::vector<uint8_t> blank(Page(t).size(), 0);
  for (int row = 0; row < GlyphRowCount(); ++row) {
    bool drawn = false;
    for (char sym : GlyphRowSymbols(row))
      for (char table : {'/', '\\'}) {
        if (GlyphRowOf(table, sym) != row) continue;
        t.screen().Clear();
        Canvas c{t.screen(), t->display.pen, t->display.OverlayGlyphs};
        c.x = kX, c.y = kY;
        c.At(kX, kY);
        t->display.pen.colour = 15;
        DrawPrimaryGlyph(c, table, sym);
        drawn = drawn || Page(t) != blank;
      }
    EXPECT_TRUE(drawn) << "row " << row << " \"" << GlyphRowSymbols(row) << "\" draws nothing";
  }
}

TEST(DrawSymbol, GreyedFormIsColourEightThroughout) {
  TestProgram t;
  for (const auto& code : AllCodes()) {
    if (code == "\\l") continue;
    auto page = Drawn(t, code, 45, 8);
    for (uint8_t v : page)
      if (v != 0) {
        EXPECT_EQ(v, 8) << code;
        break;
      }
  }
}

TEST(DrawSymbol, SstvIsDrawnAsAmateurTv) {
  TestProgram t;
  EXPECT_EQ(Drawn(t, "/T"), Drawn(t, "/V"));
  EXPECT_EQ(Drawn(t, ""), Drawn(t, "/V"));
}

TEST(DrawSymbol, PrimaryDigitsAndLettersAreOverlayShapes) {
  TestProgram t;
  EXPECT_EQ(Drawn(t, "/5"), Drawn(t, "50"));  // the circle with a 5 in it
  EXPECT_EQ(Drawn(t, "/D"), Drawn(t, "DA"));  // the box with a D
  EXPECT_EQ(Drawn(t, "/&"), Drawn(t, "G&"));  // the diamond with a G
  EXPECT_NE(Drawn(t, "/5"), Drawn(t, "/6"));
}

TEST(DrawSymbol, OverlayCharacterIsTheGlyphOfItsValue) {
  TestProgram t;
  // Glyph 0 marks one pixel left of the point, glyph 3 one pixel right of it.
  std::string chars = "bm-1,+0r0\r\n1\r\n2\r\nbm+1,+0r0\r\n";
  t.WriteFile("SYSTEM\\CHARS.SYS", chars);
  ASSERT_EQ(LoadOverlayGlyphs(t.program()), core::FileStatus::Ok);
  auto& s = t.screen();
  for (auto [code, marked, plain] : {std::tuple{"\\#", kX, kX + 2}, std::tuple{"3#", kX + 2, kX}}) {
    s.Clear();
    DrawSymbol(t.program(), code, 0, kX, kY, 12);
    EXPECT_EQ(s.PixelAt(kX, kY - 1), 12) << code << ": the star is filled";
    EXPECT_EQ(s.PixelAt(marked, kY), 0) << code;
    EXPECT_EQ(s.PixelAt(plain, kY), 12) << code;
  }
}

TEST(DrawSymbol, CarHeadingEastIsTurnedAQuarterClockwise) {
  TestProgram t;
  // The cab stands left of and above the point; a quarter turn clockwise puts it above and
  // right, a quarter turn the other way below and left.
  auto lit = [&](int dx, int dy) { return t.screen().PixelAt(kX + dx, kY + dy) != 0; };
  auto box = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (lit(x, y)) return true;
    return false;
  };
  auto upright = Drawn(t, "/>", 0);
  EXPECT_TRUE(box(-12, -3, -3, -1));
  EXPECT_FALSE(box(-3, -14, 3, -8));
  Drawn(t, "/>", 90);
  EXPECT_TRUE(box(1, -12, 3, -3));
  EXPECT_FALSE(box(-14, -3, -8, 3));
  Drawn(t, "/>", 270);
  EXPECT_TRUE(box(-3, 3, -1, 12));
  // The turn ends with the symbol: the next one is upright again.
  EXPECT_EQ(t->display.pen.angle, 0);
  EXPECT_EQ(Drawn(t, "/>", 0), upright);
}

TEST(DrawSymbol, CourseOutOfRangeLeavesTheSymbolUpright) {
  TestProgram t;
  const auto upright = Drawn(t, "/>", 0);
  ASSERT_NE(Drawn(t, "/>", 90), upright);
  for (double course : {std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300, -1e300, 4e9, 361.0, -1.0})
    EXPECT_EQ(Drawn(t, "/>", course), upright) << course;
}

TEST(DrawSymbol, DamagedGlyphFileStaysWithinItsBound) {
  TestProgram t;
  constexpr int kAt = 100;
  // On a coloured page, so that the overlay's black strokes show.
  auto draw = [&](const char* code) {
    t.screen().Clear(5);
    DrawSymbol(t.program(), code, 0, kAt, kY, 15);
    return Page(t);
  };
  auto load = [&](const std::string& chars) {
    t.WriteFile("SYSTEM\\CHARS.SYS", chars);
    LoadOverlayGlyphs(t.program());
  };
  load("\r\n\r\n");
  const auto plain_box = draw("\\A"), plain_one = draw("1A"), plain_zero = draw("Z0");

  load(std::string(5000, 'r') + "\r\n\x01\x02\xff m,,,\r\n");
  // Garbage draws nothing of its own.
  EXPECT_EQ(draw("1A"), plain_one);
  // A run far longer than any glyph is cut to the longest line a glyph may have: one stroke
  // along the point's row, and the page beyond it untouched.
  auto page = draw("\\A");
  int changed = 0, last = 0;
  for (int y = 0; y < t.screen().Height(); ++y)
    for (int x = 0; x < t.screen().Width(); ++x) {
      size_t at = static_cast<size_t>(y * 640 + x);
      if (page[at] == plain_box[at]) continue;
      ++changed;
      last = std::max(last, x);
      EXPECT_EQ(y, kY) << x;
    }
  EXPECT_GT(changed, 300);
  EXPECT_LE(last, kAt + 401);
  // A file without the glyph draws the shape alone.
  load("");
  EXPECT_EQ(draw("Z0"), plain_zero);
}

// Every symbol at points across and beyond each edge, in every screen mode: what lies on the
// page is drawn, a point far off it draws nothing, and nothing is touched out of bounds.
TEST(DrawSymbol, EverySymbolIsClippedAtEveryEdge) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  TestProgram t;
  for (int mode : {9, 8, 2}) {
    ASSERT_TRUE(t.platform().SetMode(mode));
    auto& screen = t.screen();
    const int w = screen.Width(), h = screen.Height();
    std::vector<std::pair<int, int>> near, far;
    for (int d : {-30, -12, -3, 0, 3, 12}) {
      near.insert(near.end(), {{d, h / 2}, {w - 1 - d, h / 2}, {w / 2, d}, {w / 2, h - 1 - d}});
      near.insert(near.end(), {{d, d}, {w - 1 - d, h - 1 - d}});
    }
    for (int d : {65, 1000, 100000}) {
      far.insert(far.end(), {{-d, h / 2}, {w - 1 + d, h / 2}, {w / 2, -d}, {w / 2, h - 1 + d}});
    }
    far.insert(far.end(), {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, 0}, {0, kMin}});
    for (const auto& code : AllCodes()) {
      for (auto [x, y] : near) {
        DrawSymbol(t.program(), code, 225, x, y, 12, x + 40, y + 30);
        DrawSymbol(t.program(), code, 0, x, y, 8, kMax, kMin);
      }
      if (code == "\\l") continue;  // an area reaches as far as its corner
      screen.Clear();
      for (auto [x, y] : far) DrawSymbol(t.program(), code, 90, x, y, 12);
      EXPECT_EQ(Page(t), std::vector<uint8_t>(static_cast<size_t>(w * h), 0))
          << code << " mode " << mode;
    }
    // Areas with corners anywhere.
    for (auto [x, y] : far)
      for (int shape = 0; shape <= 9; ++shape) {
        DrawSymbol(t.program(), "\\l", 0, x, y, 120 + shape, y, x);
        DrawSymbol(t.program(), "\\l", 0, w / 2, h / 2, 120 + shape, x, y);
      }
  }
}

TEST(OverlayValue, ByCharacter) {
  EXPECT_EQ(OverlayValue('A'), 11);
  EXPECT_EQ(OverlayValue('Z'), 36);
  EXPECT_EQ(OverlayValue('1'), 1);
  EXPECT_EQ(OverlayValue('9'), 9);
  EXPECT_EQ(OverlayValue('0'), 10);
  EXPECT_EQ(OverlayValue('\\'), 0);
  EXPECT_EQ(OverlayValue('/'), -1);
  EXPECT_EQ(OverlayValue('a'), -1);
}

TEST(SymbolFromCall, SsidAndDestination) {
  TestProgram t;
  struct Case {
    const char* call;
    const char* destination;
    const char* symbol;
  } cases[] = {
      {"N0CALL", "APVORN", "/0"},    {"N0CALL-1", "APVORN", "/a"},  {"N0CALL-9", "APVORN", "/>"},
      {"N0CALL-15", "APVORN", "/v"}, {"N0CALL-16", "APVORN", "/0"}, {"N0CALL-0", "APVORN", "/0"},
      {"N0CALL-X", "APVORN", "/0"},  {"N0CALL-9", "GPSC43", "/K"},  {"N0CALL", "GPSPA", "/A"},
      {"N0CALL", "GPSBB", "/!"},     {"N0CALL", "SPCHS", "/["},     {"N0CALL", "GPSOB", "\\!"},
      {"N0CALL", "SYMAA3", "3A"},    {"N0CALL", "GPSJ1", "/{"},     {"N0CALL-9", "GPS", "/>"},
      {"N0CALL-9", "GPS ZZ", "/>"},  {"N0CALL-9", "GPSX12", "/>"},  {"N0CALL", "GPSC99", "/0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SymbolFromCall(t.program(), c.call, c.destination, 5), c.symbol)
        << c.call << " " << c.destination;
  t->core.Stations[0] = core::PadTo("N0CALL-9  @000000z3858.80N/07629.40W-", 80);
  EXPECT_EQ(SymbolFromCall(t.program(), "N0CALL-9", "GPSPA", 0), "/-");
}

TEST(PickSymbol, NarrowsByLettersAndPicksByNumber) {
  TestProgram t;
  // "?" finds no name; "H" finds more than six, "HO" six of them.
  t.Keys({"?", "H", "O", "2"});
  EXPECT_EQ(PickSymbol(t.program()), "/H");
  EXPECT_EQ(t->display.SymbolNames[0], "//None");
}

TEST(PickSymbol, AsksForTheOverlayOfALetteredSymbol) {
  TestProgram t;
  t.Keys({"D", "I", "4"});
  t.Type("5\r");
  EXPECT_EQ(PickSymbol(t.program()), "5#");
  t.Keys({"D", "I", "4", "ENTER"});
  EXPECT_EQ(PickSymbol(t.program()), "\\#");
}

TEST(PickSymbol, EmptyAnswersCancel) {
  TestProgram t;
  t.Keys({"ENTER"});
  EXPECT_EQ(PickSymbol(t.program()), "");
  t.Keys({"W", "I", "ENTER"});
  EXPECT_EQ(PickSymbol(t.program()), "");
  t.Keys({"W", "I", "1"});
  EXPECT_EQ(PickSymbol(t.program()), "/Z");
}

TEST(PickSymbol, MissingNamesFileIsReported) {
  TestProgram t;
  std::filesystem::remove(t.dir() / "SYSTEM" / "Symbols.145");
  EXPECT_EQ(PickSymbol(t.program()), "");
  EXPECT_EQ(t->core.LastError, 53);
  EXPECT_EQ(t->core.WhereAmI, "Cant find SYSTEM\\SYMBOLS.145");
}

TEST(SymbolNames, ShippedFileNamesDrawableSymbols) {
  TestProgram t;
  ASSERT_TRUE(LoadSymbolNames(t.program()));
  auto& d = t->display;
  EXPECT_LE(d.SymbolNameCount, 145);
  EXPECT_GT(d.SymbolNameCount, 100);
  for (int i = 1; i <= d.SymbolNameCount; ++i) {
    const auto& entry = d.SymbolNames[static_cast<size_t>(i)];
    ASSERT_GE(entry.size(), 3u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(entry[2]))) << entry;
    auto page = Drawn(t, entry.substr(0, 2), 0, 12);
    bool any = false;
    for (uint8_t v : page) any = any || v != 0;
    EXPECT_TRUE(any) << entry << " draws nothing";
  }
}

}  // namespace
}  // namespace display
