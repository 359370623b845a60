// Screenshots: what is written reads back as the colours of the visual page.

#include "platform/png.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/raster.h"
#include "support/test_program.h"

namespace {

// Draws on a raster, writes one page as PNG, reads the file back and compares it pixel by pixel
// with the colours the raster gives for that page. Failure cases check that a bad path or bad data
// is reported by the return value.
void ExpectSameColours(const core::Raster& r, int page, const std::string& path) {
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  ASSERT_TRUE(platform::ReadPngRgb(path, width, height, pixels));
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, r.Height());
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A page holds colour numbers in rows of 640; ColourOf turns them into RGB through the
      // palette.
      core::Rgb want = r.ColourOf(r.PageData(page)[y * 640 + x]);
      core::Rgb got = pixels[static_cast<size_t>(y * width + x)];
      // Differences are counted, so a broken picture gives one failure and not thousands.
      wrong += want.r != got.r || want.g != got.g || want.b != got.b;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Png, RoundTripOfEveryColourThePaletteAndTheVisualPage) {
  vorntest::TestProgram t(false);
  for (int height : {350, 200}) {
    core::Raster r;
    r.SetGeometry(height, 16);
    // Sixteen bars of 40 pixels fill the width exactly: the last covers 600 to 639.
    for (int c = 0; c < 16; ++c) r.FillBox(c * 40, 0, c * 40 + 39, 99, c);
    r.Line(0, 120, 639, height - 1, 14, 0x00FF);
    r.Circle(320, 150, 40, 11);
    r.DrawChar(0, 110, 'V', 15, 1, 14);
    r.SetPalette(6, 6);
    // Clearing page 1 must leave the drawing on page 0, which is written first.
    r.SetActivePage(1);
    r.Clear(4);
    auto path = (t.dir() / ("shot" + std::to_string(height) + ".png")).string();
    ASSERT_TRUE(platform::WritePng(r, 0, path));
    ExpectSameColours(r, 0, path);
    ASSERT_TRUE(platform::WritePng(r, 1, path));  // overwriting works too
    ExpectSameColours(r, 1, path);
  }
}

TEST(Png, AnUnwritablePlaceFailsAndLeavesNothing) {
  vorntest::TestProgram t(false);
  core::Raster r;
  // Missing parent directories are not created.
  EXPECT_FALSE(platform::WritePng(r, 0, (t.dir() / "no" / "such" / "dir.png").string()));
  EXPECT_FALSE(std::filesystem::exists(t.dir() / "no"));
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  EXPECT_FALSE(platform::ReadPngRgb((t.dir() / "missing.png").string(), width, height, pixels));
  std::ofstream(t.dir() / "junk.png") << "not a picture";
  EXPECT_FALSE(platform::ReadPngRgb((t.dir() / "junk.png").string(), width, height, pixels));
}

}  // namespace
