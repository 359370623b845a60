/*
 * Saves the test program's screen as a PNG in the test's own directory, then reads that file and
 * the stored image through the same decoder and counts the pixels whose colours differ.
 */
#pragma once
// Screens compared with the PNG images in tests/golden/.  VORN_UPDATE_GOLDEN=1
// rewrites the image instead; whoever does so looks at it before committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png.h"
#include "support/test_program.h"

namespace maps::testing {

// Returns void because the gtest ASSERT macros need it; a failed ASSERT leaves this function while
// the calling test goes on.
inline void ExpectGolden(vorntest::TestProgram& t, const std::string& name) {
  namespace fs = std::filesystem;
  fs::path golden = vorntest::SourceDir() / "tests" / "golden" / (name + ".png");
  fs::path actual = t.dir() / (name + ".png");
  ASSERT_TRUE(t.Screenshot(actual.string()));
  const char* update = std::getenv("VORN_UPDATE_GOLDEN");
  // Just the value 1 rewrites the image; unset, 0 or true still compares.
  if (update && std::string(update) == "1") {
    fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
    return;
  }
  int gw = 0, gh = 0, aw = 0, ah = 0;
  std::vector<core::Rgb> want, got;
  ASSERT_TRUE(platform::ReadPngRgb(golden.string(), gw, gh, want)) << "no golden image " << golden;
  ASSERT_TRUE(platform::ReadPngRgb(actual.string(), aw, ah, got));
  // The loop below indexes got by the length of want, so the sizes must match first.
  ASSERT_EQ(gw, aw);
  ASSERT_EQ(gh, ah);
  int differ = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].r != got[i].r || want[i].g != got[i].g || want[i].b != got[i].b) ++differ;
  }
  if (differ != 0) {
    fs::path keep = fs::temp_directory_path() / ("vorn-golden-" + name + ".png");
    fs::copy_file(actual, keep, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << differ << " pixels differ from " << golden << "; this run's screen is "
                  << keep;
  }
}

}  // namespace maps::testing
