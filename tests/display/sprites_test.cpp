// Kept symbol drawings against drawing the symbols directly: the pixels and the pen must be
// the same, whatever lies under the symbol and wherever on or off the page it stands.

#include "display/sprites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "display/symbols.h"
#include "support/test_program.h"

namespace display {
namespace {

using vorntest::TestProgram;

bool SamePage(const core::Raster& a, const core::Raster& b) {
  return std::memcmp(a.PageData(a.ActivePage()), b.PageData(b.ActivePage()),
                     static_cast<size_t>(a.Width() * a.Height())) == 0;
}

// What the symbol leaves: the page (in a raster of the caller's, kept from one symbol to the
// next) and the pen.
struct Result {
  core::Raster& page;
  int pen_x, pen_y, pen_colour, pen_angle, pen_forced;
  bool operator==(const Result& o) const {
    return SamePage(page, o.page) && pen_x == o.pen_x && pen_y == o.pen_y &&
           pen_colour == o.pen_colour && pen_angle == o.pen_angle && pen_forced == o.pen_forced;
  }
};

Result Draw(TestProgram& t, const core::Raster& under, core::Raster& page, bool kept,
            const std::string& code, double course, int x, int y, int colour) {
  auto& s = t.screen();
  s = under;
  t->display.sprites.enabled = kept;
  DrawSymbol(t.program(), code, course, x, y, colour);
  page = s;
  const auto& pen = t->display.pen;
  return {page, pen.x, pen.y, pen.colour, pen.angle, pen.forced};
}

// Map lines of every colour, so that each fill's border colour crosses some symbols; on black
// or on a coloured page (where the black strokes of a symbol are borders too).
core::Raster Background(core::Raster& s, int kind) {
  s.Clear(kind == 2 ? 5 : 0);
  if (kind > 0) {
    for (int i = 0; i < 40; ++i) {
      int c = i % 16;
      s.Line(0, i * 9, s.Width() - 1, i * 9 + (kind == 2 ? 40 : 0), c);
      s.Line(i * 17, 0, i * 17 + (kind == 2 ? -60 : 3), s.Height() - 1, 15 - c);
    }
  }
  return s;
}

std::vector<std::string> Codes() {
  std::vector<std::string> codes = {"", "/T", "/&", "/", "\\"};
  for (int ch = 33; ch <= 126; ++ch)
    for (char table : {'/', '\\', '7', 'Q'}) codes.push_back({table, static_cast<char>(ch)});
  return codes;
}

// Symbols drawn directly at each place and a pixel or two off it, over map lines: a symbol
// drawn again over itself, or over another, meets its own colours inside its fills.
core::Raster UnderSymbols(TestProgram& t, const std::vector<std::pair<int, int>>& places) {
  auto& s = t.screen();
  Background(s, 1);
  t->display.sprites.enabled = false;
  const std::vector<std::string> codes = {"/>", "/_", "/#", "\\#", "/&", "1#", "/a", "/W"};
  const std::vector<std::pair<int, int>> offsets = {{0, 0}, {1, 1}, {-2, 0}, {0, 2}};
  size_t n = 0;
  for (auto [x, y] : places)
    for (auto [dx, dy] : offsets) {
      DrawSymbol(t.program(), codes[n % codes.size()], 0, x + dx, y + dy,
                 std::array{1, 7, 8, 9, 14, 15}[n % 6]);
      ++n;
    }
  return s;
}

TEST(SymbolSprites, KeptDrawingsGiveTheDirectPixels) {
  TestProgram t;
  const auto codes = Codes();
  core::Raster direct_page, kept_page;
  for (int mode : {9, 8, 2}) {
    ASSERT_TRUE(t.platform().SetMode(mode));
    auto& s = t.screen();
    const int w = s.Width(), h = s.Height();
    const std::vector<std::pair<int, int>> places = {
        {w / 2, h / 2},  {4, h / 2},  {w - 5, h / 2}, {w / 2, 3},       {w / 2, h - 4},
        {-20, -15},      {w + 18, h}, {27, 30},       {w - 30, h - 25}, {-63, h / 2},
        {w / 2, h + 63}, {12, h - 9}, {w - 1, 0}};
    for (int kind = 0; kind < 4; ++kind) {
      const auto under = kind < 3 ? Background(s, kind) : UnderSymbols(t, places);
      size_t n = 0;
      for (const auto& code : codes)
        for (int colour : {15, 1, 8, 9, 14})
          for (double course : {0.0, 225.0}) {
            // A drawing is kept the second time it is met, so the first time it is drawn twice.
            auto [x, y] = places[(n++ * 7) % places.size()];
            auto direct = Draw(t, under, direct_page, false, code, course, x, y, colour);
            if (kind == 0) Draw(t, under, kept_page, true, code, course, x, y, colour);
            auto kept = Draw(t, under, kept_page, true, code, course, x, y, colour);
            ASSERT_TRUE(kept == direct)
                << "'" << code << "' colour " << colour << " course " << course << " at " << x
                << "," << y << " mode " << mode << " background " << kind;
          }
    }
  }
}

// Overlay characters come from a file: one may reach far, move the pen to a point of the
// screen, turn it or change its colour. Reading the file again drops every kept drawing.
TEST(SymbolSprites, OverlayCharactersOfAnyFileGiveTheDirectPixels) {
  TestProgram t;
  core::Raster direct_page, kept_page;
  auto& s = t.screen();
  const auto under = Background(s, 1);
  const std::vector<std::string> glyphs = {"bm-1,+0r3d2", "bm100,100r9", "bm300,170r5",
                                           "u80r3",       "ta90r6c3e4",  ""};
  std::vector<std::string> codes = {"/]", "/.", "/5", "/D", "/&", "\\#"};
  for (char sym : std::string("#&>^knv0A")) codes.push_back({'1', sym});
  for (const auto& glyph : glyphs) {
    std::string file;
    for (int k = 0; k < kOverlayGlyphs; ++k) file += glyph + "\r\n";
    t.WriteFile("SYSTEM\\CHARS.SYS", file);
    ASSERT_EQ(LoadOverlayGlyphs(t.program()), core::FileStatus::Ok);
    for (const auto& code : codes)
      for (double course : {0.0, 90.0})
        for (auto [x, y] : {std::pair{320, 175}, std::pair{5, 340}}) {
          auto direct = Draw(t, under, direct_page, false, code, course, x, y, 12);
          Draw(t, under, kept_page, true, code, course, x, y, 12);
          auto kept = Draw(t, under, kept_page, true, code, course, x, y, 12);
          ASSERT_TRUE(kept == direct) << "'" << code << "' with \"" << glyph << "\" course "
                                      << course << " at " << x << "," << y;
        }
  }
}

// However many symbols come by, and however large a damaged glyph file draws them, what is
// kept stays bounded.
TEST(SymbolSprites, KeptDrawingsAreBounded) {
  TestProgram t;
  std::string file;
  for (int k = 0; k < kOverlayGlyphs; ++k) file += "bm-60,-60r120d120l120u120f60\r\n";
  t.WriteFile("SYSTEM\\CHARS.SYS", file);
  ASSERT_EQ(LoadOverlayGlyphs(t.program()), core::FileStatus::Ok);
  auto& sprites = t->display.sprites;
  for (int colour = 0; colour < 1500; ++colour)
    for (int k = 0; k < 2; ++k) {
      DrawSymbol(t.program(), "1#", 0, 320, 175, colour);
      ASSERT_LE(sprites.Size(), SpriteCache::kCapacity);
      ASSERT_LE(sprites.Bytes(), SpriteCache::kMaxBytes);
    }
  EXPECT_GT(sprites.Bytes(), 0u);
}

}  // namespace
}  // namespace display
