#include "maps/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/files.h"
#include "core/station_table.h"
#include "core/text.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace maps {
namespace {

using vorntest::TestProgram;

TEST(Locator, FieldSquareAndSubsquare) {
  struct Case {
    double lat, lon;  // west positive
    const char* locator;
  } cases[] = {
      {38.98, 77.05, "FM18lx"},     {48.14666, -11.60833, "JN58td"},
      {-34.91, 56.21166, "GF15vc"}, {-41.28333, -174.745, "RE78ir"},
      {90, -180, "RR99xx"},         {-90, 180, "AA00aa"},
      {37.1, 80.1, "EM97wc"},       {37.1, -279.9, "EM97wc"},  // east 279.9 wraps to 80.1 W
  };
  for (const auto& c : cases) EXPECT_EQ(Locator(c.lat, c.lon), c.locator) << c.lat << " " << c.lon;
}

// The shared locator vectors (east-positive longitudes), compared without regard to case.
TEST(Locator, AgreesWithTheSharedVectors) {
  auto file = vorntest::CorporaDir() / "locator" / "maidenhead-vectors.csv";
  std::ifstream in(file);
  if (!in) GTEST_SKIP() << "no shared corpora";
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; f.size() < 6 && std::getline(fields, field, ',');) f.push_back(field);
    if (f.size() < 6 || !f[1].starts_with("latlon_to_loc") || f[5] == "error") continue;
    double lat = std::stod(f[3]), east = std::stod(f[4]);
    EXPECT_EQ(core::UCase(Locator(lat, -east)), core::UCase(f[5].substr(0, 6))) << line;
    checked += 1;
  }
  EXPECT_GT(checked, 10);
}

class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = tp->maps;
    tp->core.ZuluStamp = "251230z";
    tp->core.Stations[0] = core::PadTo("N0CALL    @251230z3858.80N/07629.40W-", 80);
    tp->core.CurPage = " MP";
    m.ViewLat = 38.98f, m.ViewLon = 76.49f, m.ViewRange = 16;
    m.CursorLat = m.ViewLat, m.CursorLon = m.ViewLon;
    UpdateProjection(tp.program());
  }
  int Overlay(const std::vector<std::string>& keys) {
    tp.Keys(keys);
    return OverlaysMenu(tp.program());
  }
  std::string Row(int row) { return core::RTrim(tp.RowText(row)); }
  TestProgram tp;
};

TEST_F(OverlaysTest, BorderColoursCycleWithTheRange) {
  struct Case {
    double range;
    int colour;
  } cases[] = {{0, 9}, {0.5, 9}, {1, 9}, {2, 10}, {64, 15}, {128, 9}, {256, 10}, {8192, 15}};
  for (const auto& c : cases) EXPECT_EQ(BorderColour(c.range), c.colour) << c.range;
}

TEST_F(OverlaysTest, MapBordersOutlineOnlyWhileTheBorderDisplayIsOn) {
  auto& m = tp->maps;
  auto& screen = tp.screen();
  m.ViewRange = 64, m.DetailRange = 32;
  UpdateProjection(tp.program());
  const int h = static_cast<int>(std::lround(64 * m.PixelsPerDegree / 60));  // 167
  // Off: only the centre cross of a map of about this scale (yellow: range >= ViewRange).
  screen.Clear();
  MapBorders(tp.program(), m.ViewLon, m.ViewLat, 64, "TEST.MAP", false);
  EXPECT_EQ(screen.PixelAt(323, 175), 14);
  EXPECT_EQ(screen.PixelAt(320, 175 - h), 0);
  // On: the range-64 map is outlined in colour 15.
  m.ShowBorders = -1;
  MapBorders(tp.program(), m.ViewLon, m.ViewLat, 64, "TEST.MAP", false);
  EXPECT_EQ(screen.PixelAt(320, 175 - h), 15);
  EXPECT_EQ(screen.PixelAt(320, 175 + h), 15);
  // A map more than twice DetailRange gets a black outline.
  screen.FillBox(0, 0, 639, 349, 7);
  m.DetailRange = 16;
  MapBorders(tp.program(), m.ViewLon, m.ViewLat, 64, "TEST.MAP", false);
  EXPECT_EQ(screen.PixelAt(320, 175 - h), 0);
  m.DetailRange = 32;
  // The overlap pass fills the smaller maps.
  MapBorders(tp.program(), m.ViewLon, m.ViewLat, 64, "TEST.MAP", true);
  EXPECT_EQ(screen.PixelAt(330, 180), 15);
  // A map no larger than DetailRange is not outlined.
  screen.Clear();
  MapBorders(tp.program(), m.ViewLon, m.ViewLat, 32, "SMALL", true);
  EXPECT_EQ(screen.PixelAt(330, 180), 0);
}

TEST_F(OverlaysTest, BorderBannerAndItsKeys) {
  auto& m = tp->maps;
  LoadMapList(tp.program());
  m.ViewRange = 64;
  m.ShowBorders = -1, m.DetailRange = 32;
  BorderBanner(tp.program());
  EXPECT_EQ(core::RTrim(tp.RowText(24, {.frame_colour = 14})),
            " Showing BORDERS of all MAPS in MAPLIST.USA file with ranges of about 32mi.");
  EXPECT_EQ(core::RTrim(tp.RowText(25, {.frame_colour = 14})),
            " Use SPACE BAR to cancel, ']' to see smaller maps and '[' to see larger maps.");
  EXPECT_TRUE(BorderKey(tp.program(), ']'));
  EXPECT_FLOAT_EQ(m.DetailRange, 16);
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  EXPECT_TRUE(BorderKey(tp.program(), '['));
  EXPECT_FLOAT_EQ(m.DetailRange, 32);
  EXPECT_FALSE(BorderKey(tp.program(), ' '));
  EXPECT_EQ(m.ShowBorders, 0);
  EXPECT_FALSE(BorderKey(tp.program(), ']'));  // zooms as usual again
}

TEST_F(OverlaysTest, GridSquaresShowTheCursorLocator) {
  auto& m = tp->maps;
  auto& screen = tp.screen();
  m.CursorLat = 38.98f, m.CursorLon = 77.05f;
  m.ViewLat = 38.5f, m.ViewLon = 77.5f, m.ViewRange = 64;
  UpdateProjection(tp.program());
  screen.Clear();
  GridSquares(tp.program(), true);
  EXPECT_EQ(m.GridSquareText, "FM18lx");
  EXPECT_EQ(core::RTrim(tp.RowText(4, {.frame_colour = 10})).substr(0, 10), " GS FM18lx");
  // Squares: the 39 N line and the 78 W line, in colour 1.
  EXPECT_EQ(screen.PixelAt(100, ProjectY(tp.program(), 39)), 1);
  EXPECT_EQ(screen.PixelAt(ProjectX(tp.program(), 78), 100), 1);
  EXPECT_EQ(screen.PixelAt(ProjectX(tp.program(), 77), 100), 0);  // an odd degree: no line
}

TEST_F(OverlaysTest, RangeRingsDistanceAndBearing) {
  auto& m = tp->maps;
  EXPECT_NEAR(DistanceNm(0, 0, 1, 0), 60, 1e-9);
  EXPECT_NEAR(DistanceNm(0, 0, 0, -1), 60, 1e-3);
  EXPECT_NEAR(BearingDeg(0, 0, 0, -1), 90, 1e-3);  // west-positive -1 is east
  EXPECT_NEAR(BearingDeg(0, 0, -1, 0), 180, 1e-3);
  EXPECT_NEAR(BearingDeg(0, 0, 0, 1), 270, 1e-3);
  m.ViewRange = 64;
  m.CursorLat = m.ViewLat + 1;
  RangeRings(tp.program(), 1);
  EXPECT_EQ(core::RTrim(tp.RowText(4, {.frame_colour = 10})).substr(0, 12), " 0  \xF8 69.0mi");
  // The ring labels: a quarter of the range each.
  EXPECT_EQ(core::Trim(tp.RowText(15).substr(38, 3)), "16");
  m.MetricUnits = -1;
  m.CursorLat = m.ViewLat + 0.005f;
  RangeRings(tp.program(), 0);
  EXPECT_EQ(core::RTrim(tp.RowText(4, {.frame_colour = 10})).substr(0, 12), " 0  \xF8 555.m ");
}

TEST_F(OverlaysTest, OneTimeOverlaysUseNoSlots) {
  auto& s = tp->core;
  tp.WriteFile("POS\\TEST.POS",
               "* a note for the prompt row\r\n"
               "HERE!3858.80N/07629.40W#on the screen\r\n"
               "no bang here, skipped\r\n"
               "FAR!1000.00N/01000.00W#far away\r\n"
               "THERE!3859.00N/07630.00W&also on the screen\r\n");
  EXPECT_EQ(Overlay({"O", "t", "e", "s", "t", "ENTER", "O"}), 5);
  EXPECT_EQ(s.StationCount, 0);
  EXPECT_EQ(tp->maps.LastOverlayName, "TEST");
  EXPECT_EQ(tp->maps.FeatureCalls, -1);
  // Added to the list: only the points drawn on the screen take a slot.
  Overlay({"O", "ENTER", "A"});
  ASSERT_EQ(s.StationCount, 2);
  EXPECT_EQ(s.Stations[1].substr(0, 37), "HERE      *251230z3858.80N/07629.40W#");
  EXPECT_EQ(s.Stations[2].substr(0, 5), "THERE");
  // A choice outside the table does nothing, and a missing file uses nothing either.
  EXPECT_EQ(Overlay({"Q"}), 5);
  tp->platform.Disk().Remove("POS\\WRECKS.POS");
  EXPECT_EQ(Overlay({"W"}), 5);
  EXPECT_EQ(s.StationCount, 2);
}

TEST_F(OverlaysTest, ShippedOverlayFilesRead) {
  auto& s = tp->core;
  for (const char* key : {"A", "D", "F", "G", "N", "R", "S", "W", "Z"}) {
    Overlay({key, "A"});
    EXPECT_EQ(s.StationCount, 0) << key;  // the shipped lists hold notes only
  }
  Overlay({"O", "e", "x", "a", "m", "p", "l", "e", "ENTER", "A"});
  EXPECT_EQ(s.StationCount, 4);
  EXPECT_EQ(s.Stations[1].substr(0, 8), "EXAMPLE1");
}

TEST_F(OverlaysTest, CapGridsFromTheShippedFile) {
  auto& m = tp->maps;
  auto& c = tp->config;
  m.CursorLat = 38.9f, m.CursorLon = 76.6f;  // in the grid whose corner is 39 N 78 W
  c.CapGridMode = 1;
  m.ViewRange = 128;
  UpdateProjection(tp.program());
  CapGrid(tp.program(), 512);
  ASSERT_GE(m.CapGridAtCursor, 0);
  EXPECT_EQ(m.CapGrids[static_cast<size_t>(m.CapGridAtCursor)].substr(7, 11), "39.00 78.00");
  // Zoomed in the cells are drawn, and numbered from the north-west corner: the cursor's
  // cell is the sixth of the first row.
  tp.screen().Clear();
  m.ViewLat = 38.875f, m.ViewLon = 76.625f, m.ViewRange = 8;
  UpdateProjection(tp.program());
  CapGrid(tp.program(), 512);
  int row = static_cast<int>(std::lround(ProjectY(tp.program(), 38.875) / 14.0));
  EXPECT_NE(tp.RowText(row).find("6"), std::string::npos);
  c.CapGridMode = 2;
  EXPECT_FALSE(CapGridEnabled(tp.program()));
}

TEST_F(OverlaysTest, PlotEntries) {
  auto& c = tp->config;
  tp.Keys({"E"});
  EXPECT_EQ(CapGridsEntry(tp.program()), 1);
  EXPECT_EQ(c.CapGridMode, 1);
  tp.Keys({"D"});
  CapGridsEntry(tp.program());
  EXPECT_EQ(c.CapGridMode, 2);
  tp.Keys({"X"});
  EXPECT_EQ(CapGridsEntry(tp.program()), 5);
  EXPECT_EQ(c.CapGridMode, 2);
  EXPECT_EQ(GridSquaresEntry(tp.program()), 5);
  EXPECT_EQ(tp->maps.GridSquareText, Locator(tp->maps.CursorLat, tp->maps.CursorLon));
}

}  // namespace
}  // namespace maps
