#pragma once
// Compares the screen with a golden PNG in tests/golden/: EXPECT_TRUE(MatchesGolden(t, name)).
// VORN_UPDATE_GOLDEN=1 writes the image instead; whoever rewrites one looks at it before
// committing it. On a mismatch this run's screen is left in the temporary directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png.h"
#include "support/test_program.h"

namespace vorntest {

inline ::testing::AssertionResult MatchesGolden(TestProgram& t, const std::string& name) {
  std::string path = (SourceDir() / "tests" / "golden" / (name + ".png")).string();
  const char* update = std::getenv("VORN_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    if (!t.Screenshot(path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  if (!platform::ReadPngRgb(path, width, height, pixels))
    return ::testing::AssertionFailure() << "no golden image " << path;
  auto& screen = t.screen();
  if (width != screen.Width() || height != screen.Height())
    return ::testing::AssertionFailure() << "golden " << name << " is " << width << "x" << height;
  int differing = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto want = pixels[static_cast<size_t>(y * width + x)];
      auto got = screen.ColourOf(screen.PixelAt(x, y));
      if (want.r != got.r || want.g != got.g || want.b != got.b) {
        if (differing++ == 0) first_x = x, first_y = y;
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::string actual =
      (std::filesystem::temp_directory_path() / ("vorn-golden-" + name + ".png")).string();
  t.Screenshot(actual);
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << name << ", first at (" << first_x << ", "
         << first_y << "); this run's image is " << actual;
}

}  // namespace vorntest
