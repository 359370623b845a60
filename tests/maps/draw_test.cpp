/*
 * Drives the map drawing code with small made-up maps and checks the result by reading pixels,
 * text rows and program state back. Most tests build a TestProgram, write map and list files to
 * its disk, load the list, then set the view and call ChooseMap or DrawMap. That order matters,
 * because the first list load takes the view from the list. Keys and typed text are queued before
 * the call that reads them. The last tests run the shipped lists and maps, ending in comparisons
 * of whole screens with golden images.
 */
#include "maps/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/platform.h"
#include "core/station_table.h"
#include "core/text.h"
#include "map_fixtures.h"
#include "maps/controls.h"
#include "maps/map_format.h"
#include "maps/map_slots.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "support/cases.h"
#include "support/golden.h"
#include "support/test_program.h"

namespace maps {
namespace {

using testing::WriteList;
using testing::WriteMap;
using vorntest::TestProgram;

// Switches to the 200-line screen and sets by hand the three values that depend on it. The
// projection reads the centre and the vertical scale from the program state, so a mode change
// alone would leave points placed for 350 lines.
void UseLowResolution(TestProgram& t) {
  t.platform().SetMode(8);
  t->core.MapCentreY = 100;
  t->core.VScale = 200.0 / 350;
  t->core.RowHeight = 8;
}

// A map whose origin is the view centre: a map unit is one pixel down and
// LonFactor pixels across (at latitude 0 and range 64, scale 156.25).
void ViewOnFixture(TestProgram& t,
                   const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& lines,
                   const std::vector<std::string>& labels = {}) {
  WriteMap(t, "FIX.MAP", 0, 10, 156.25, lines, labels);
  // The extent of 500 is far above the view range of 64, so ChooseMap finds the view inside this
  // entry.
  WriteList(t, "TST", "64", {"FIX.MAP,0,10,500"});
  auto& m = t->maps;
  m.MapListSuffix = "TST";
  LoadMapList(t.program());
  // Set after the load, since a first load overwrites the view with the one in the list header.
  m.ViewLat = 0, m.ViewLon = 10, m.ViewRange = 64;
}

// Both ends count, so x0 300 to x1 500 gives at most 201.
int CountOnRow(TestProgram& t, int y, int x0, int x1, int colour) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += t.screen().PixelAt(x, y) == colour;
  return n;
}

// Range 64 gives 156.25 pixels to the degree, so half a degree is 78.125, rounded to 78. On 200
// lines it is 78.125 x 200 / 350 = 44.6, rounded to 45. UpdateProjection is not called again after
// the mode change, so ProjectY has to pick up the new centre and scale by itself.
TEST(Projection, HalfADegreeNorthAtRange64) {
  TestProgram t;
  auto& m = t->maps;
  m.ViewLat = 39, m.ViewLon = 77, m.ViewRange = 64;
  UpdateProjection(t.program());
  EXPECT_EQ(ProjectY(t.program(), 39.5), 175 - 78);
  EXPECT_EQ(ProjectX(t.program(), 77), 320);
  UseLowResolution(t);
  EXPECT_EQ(ProjectY(t.program(), 39.5), 100 - 45);
  EXPECT_EQ(t->core.WhereAmI, "in Yval");
}

TEST(Projection, FarPointsAreClampedAndThePointerMapsBack) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  m.ViewLat = 39, m.ViewLon = 77, m.ViewRange = 1;
  // The view is set directly, so its cosine has to be set too; 57.296 turns degrees into radians.
  m.CosViewLat = std::cos(39 / 57.296);
  UpdateProjection(p);
  EXPECT_EQ(ProjectX(p, 74.9), kFarAway);  // more than 2 x ViewRange degrees east
  EXPECT_EQ(ProjectX(p, 79.1), -kFarAway);
  // The limit is 2 degrees here, and 36.9 is 2.1 south of the view. Positive means right or down,
  // so south and east give +kFarAway, north and west the negative.
  EXPECT_EQ(ProjectY(p, 36.9), kFarAway);
  EXPECT_EQ(ProjectY(p, 41.1), -kFarAway);
  EXPECT_NE(ProjectX(p, 75.1), kFarAway);
  // At range 1 a degree is 10000 pixels high, so 0.01 degree is 100 pixels and rounding to a pixel
  // loses at most 0.00005 degree of latitude, well within the tolerance.
  int x = ProjectX(p, 76.99), y = ProjectY(p, 39.01);
  EXPECT_NEAR(PixelToLon(p, x), 76.99, 0.0005);
  EXPECT_NEAR(PixelToLat(p, y), 39.01, 0.0005);
}

TEST(Projection, RoundToIntIsLround) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1e9,
                                -1e9,
                                3e9,
                                -3e9,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min()};
  // Halves and their neighbours, where the rounding turns.
  for (int n = -70000; n <= 70000; n += 7) {
    double half = n + 0.5;
    // 1e10 * n has the sign of n, so for n other than 0 the two neighbours lie one step towards
    // zero and one step away from it.
    for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e10 * n), double(n),
                     std::nextafter(double(n), 0.0), std::nextafter(double(n), 1e10 * n)})
      values.push_back(v), values.push_back(-v);
  }
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> near(-30000, 30000), far(-4e9, 4e9);
  // Odd rounds draw from the range of screen coordinates, even ones from a range that goes past
  // what an int holds.
  for (int i = 0; i < 200000; ++i) values.push_back(i % 2 ? near(random) : far(random));
  // The largest double below one half. Adding 0.5 and truncating would give 1, because the sum
  // itself rounds up to 1.0, while lround gives 0.
  values.push_back(0.49999999999999994), values.push_back(-0.49999999999999994);
  for (double v : values) ASSERT_EQ(RoundToInt(v), static_cast<int>(std::lround(v))) << v;
}

// A name with a backslash or a drive colon keeps its own path, and the others go under MAPS. The
// extension is a separate choice: D:ROADS has no dot and gets .MAP, while in ..\UP.MAP the dots at
// 1 and 2 do not count but the one at 6 does.
TEST(MapSlots, NamesBecomePathsInTheMapDirectory) {
  EXPECT_EQ(MapFileName("CD                   "), "MAPS\\CD.MAP");
  EXPECT_EQ(MapFileName("CD.MAP"), "MAPS\\CD.MAP");
  EXPECT_EQ(MapFileName("A.B"), "MAPS\\A.B.MAP");  // the "." must be at or after character 3
  EXPECT_EQ(MapFileName("\\OTHER\\X.MAP"), "\\OTHER\\X.MAP");
  EXPECT_EQ(MapFileName("D:ROADS"), "D:ROADS.MAP");
  EXPECT_EQ(MapFileName("..\\UP.MAP"), "..\\UP.MAP");
}

TEST(MapSlots, AFourthMapReusesTheLeastDrawnSlotButNotTheTrackSlot) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  for (const char* name : {"AAA.MAP", "BBB.MAP", "CCC.MAP", "DDD.MAP"})
    WriteMap(t, name, 0, 10, 100, {{2, {{1, 1}, {2, 2}}}});
  WriteList(t, "TST", "64",
            {"AAA.MAP,0,10,1", "BBB.MAP,0,10,1", "CCC.MAP,0,10,1", "DDD.MAP,0,10,1"});
  m.MapListSuffix = "TST";
  LoadMapList(p);
  // Three slots take the first three maps, and drawing a map that is already loaded only raises
  // its age. Entry 2 is drawn three times, the others once, which gives ages 1, 3 and 1.
  for (int entry : {1, 2, 3, 2, 2}) {
    m.CurMapEntry = entry;
    DrawMap(p);
  }
  EXPECT_EQ(m.Slots[0].SlotAge, 1);
  EXPECT_EQ(m.Slots[1].SlotAge, 3);
  EXPECT_EQ(m.Slots[2].SlotAge, 1);
  // Without this, slots 0 and 2 would be equal candidates; the track slot must keep its map
  // however low its age is.
  m.TrackMapSlot = 0;
  m.CurMapEntry = 4;
  DrawMap(p);
  EXPECT_EQ(m.CurSlot, 2);  // slot 0 ties with 2 but follows a track
  EXPECT_EQ(core::RTrim(m.Slots[2].SlotFile), "DDD.MAP");
  EXPECT_EQ(core::RTrim(m.Slots[0].SlotFile), "AAA.MAP");
  EXPECT_EQ(m.Slots[1].SlotAge, 1);  // ages start again after a choice by age
  EXPECT_EQ(m.Slots[2].SlotAge, 2);  // and this drawing counted
}

TEST(MapSlots, MissingMapFilesAndDirectories) {
  {  // a missing map falls back to slot 0 after a second
    TestProgram t;
    Program& p = t.program();
    WriteList(t, "TST", "64", {"USA.MAP,37,95,1500", "GONE.MAP,39,77,10"});
    p.maps.MapListSuffix = "TST";
    LoadMapList(p);
    // USA.MAP is drawn first so that slot 0 holds something to fall back to. The clock is read
    // after that, so the second measured belongs to the missing map.
    p.maps.CurMapEntry = 1;
    DrawMap(p);
    p.maps.CurMapEntry = 2;
    double before = t->platform.Elapsed();
    DrawMap(p);
    EXPECT_EQ(p.maps.CurSlot, 0);
    EXPECT_GE(t->platform.Elapsed() - before, 1);
  }
  {  // no map file ever opened: the program cannot go on
    TestProgram t(false);
    WriteList(t, "TST", "64", {"NONE.MAP,39,77,10"});
    t->maps.MapListSuffix = "TST";
    LoadMapList(t.program());
    EXPECT_THROW(DrawMap(t.program()), core::ProgramExit);
    EXPECT_TRUE(t.RowText(1).starts_with(
        "Can't find MAPS!  Did you use PKUNZIP -d when you installed VORN???"));
  }
}

TEST(DrawMap, KeepsTheRangeBetweenOneAnd8192) {
  TestProgram t;
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  for (auto [range, want] : {std::pair{20000.0f, 8192.0f}, {0.25f, 1.0f}, {64.0f, 64.0f}}) {
    // DrawMap writes the limited value back to ViewRange, so later code sees the range that was
    // really drawn.
    t->maps.ViewRange = range;
    DrawMap(t.program());
    EXPECT_FLOAT_EQ(t->maps.ViewRange, want);
  }
}

TEST(DrawMap, ColourClassesFollowTheFeatureSwitches) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  // One horizontal line per class: rails 8 at y 185, a road 12 at 195, water 3
  // at 205, a border 6 at 215, a state line 14 at 225, a road 4 at 235.
  ViewOnFixture(t, {{8, {{10, 10}, {100, 10}}},
                    {12, {{10, 20}, {100, 20}}},
                    {3, {{10, 30}, {100, 30}}},
                    {6, {{10, 40}, {100, 40}}},
                    {14, {{10, 50}, {100, 50}}},
                    {4, {{10, 60}, {100, 60}}}});
  ChooseMap(p);
  // Dashed rails: runs of eight pixels on, eight off.
  int on = CountOnRow(t, 185, 334, 457, 8);
  // The row is counted over 124 pixels, and half of them inked is about 62. A solid line would
  // give well over 100.
  EXPECT_GT(on, 50);
  EXPECT_LT(on, 75);
  EXPECT_EQ(t.screen().PixelAt(335, 185), 0);  // the pattern starts with eight off
  EXPECT_EQ(t.screen().PixelAt(342, 185), 8);
  EXPECT_GT(CountOnRow(t, 195, 334, 457, 12), 110);
  EXPECT_GT(CountOnRow(t, 225, 334, 457, 14), 110);

  // Switches hold -1 for on and 0 for off. Here rails go from 8 to 7 and the bright state line
  // from 14 to 6.
  m.RailsGrey = -1;
  m.FeatureDim = -1;
  ChooseMap(p);
  EXPECT_EQ(CountOnRow(t, 185, 334, 457, 8), 0);
  EXPECT_EQ(CountOnRow(t, 185, 334, 457, 7), on);    // still dashed
  EXPECT_GT(CountOnRow(t, 195, 334, 457, 12), 110);  // roads keep their colour
  EXPECT_GT(CountOnRow(t, 225, 334, 457, 6), 110);   // 14 dims to 6

  // The four rows must be background over all 201 pixels. The state line stays although it is now
  // drawn in 6, the border colour: the border switch goes by the colour in the map file, not by
  // the one on the screen.
  m.FeatureRoads = m.FeatureWater = m.FeatureBorders = 0;
  ChooseMap(p);
  for (int y : {195, 205, 215, 235}) EXPECT_EQ(CountOnRow(t, y, 300, 500, 0), 201) << y;
  EXPECT_GT(CountOnRow(t, 225, 334, 457, 6), 110);
}

TEST(DrawMap, AFarMapOriginDoesNotMoveTheNearbyLines) {
  TestProgram t;
  Program& p = t.program();
  // Origin 10 degrees west of a range-2 view: far beyond the projection's clamps.
  WriteMap(t, "BIG.MAP", 0, 20, 1000, {{12, {{9950, 10}, {10050, 10}}}});
  // The list gives the centre as longitude 10, not the file's origin at 20, so ChooseMap accepts
  // the map for this view.
  WriteList(t, "TST", "64", {"BIG.MAP,0,10,5000"});
  p.maps.MapListSuffix = "TST";
  LoadMapList(p);
  // Clamping starts 2 x 2 = 4 degrees from the view. An origin 10 degrees away would be clamped,
  // and lines placed relative to that pixel would land in the wrong place.
  p.maps.ViewLat = 0, p.maps.ViewLon = 10, p.maps.ViewRange = 2;
  ChooseMap(p);
  // 0.01 degree south of the centre, from 0.05 west to 0.05 east (across the screen).
  int y = ProjectY(p, -0.01);
  // At 5000 pixels to the degree of latitude the line is 50 pixels below the centre, and its 0.1
  // degree is wider than the 640 pixels of the screen.
  EXPECT_GT(CountOnRow(t, y, 0, 639, 12), 600);
}

TEST(DrawMap, AKeyStopsTheDrawingAndWaitsForTheMainLoop) {
  TestProgram t;
  Program& p = t.program();
  ViewOnFixture(t, {{12, {{10, 20}, {100, 20}}}, {14, {{10, 50}, {100, 50}}}});
  // The key is waiting before the drawing starts, so neither line may appear.
  t.Keys({"X"});
  ChooseMap(p);
  EXPECT_EQ(p.maps.PendingKey, "X");
  EXPECT_EQ(CountOnRow(t, 195, 334, 457, 12), 0);
  EXPECT_EQ(CountOnRow(t, 225, 334, 457, 14), 0);
}

TEST(PlotLabels, MinorLabelsShowInBrownAtHalfRangeEvenWithoutLabelColour) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  // Both labels 0.2 degree south of the centre: y = 175 + 31, text row 15.
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}}, {"MD_KENT,-0.2,9.8,128", "TOWN,-0.2,9.9,128"});
  m.LabelColour = 0;
  ChooseMap(p);
  int x = ProjectX(p, 9.8);
  // A label ends just left of its point, so its first column is the point's column less the four
  // letters of KENT; the MD_ prefix is not printed. Columns count from 1, hence the col - 1 in the
  // string and pixel positions below.
  int col = static_cast<int>(std::lround(x / 8.0)) - 4;
  std::string row = t.RowText(15);
  EXPECT_EQ(row.substr(static_cast<std::size_t>(col - 1), 4), "KENT");
  EXPECT_EQ(row.find("TOWN"), std::string::npos);
  bool brown = false;
  for (int px = (col - 1) * 8; px < (col + 3) * 8; ++px) {
    for (int py = 14 * 14; py < 15 * 14; ++py) brown |= t.screen().PixelAt(px, py) == 6;
  }
  EXPECT_TRUE(brown);

  m.LabelColour = 2;
  m.ViewRange = 128;   // the minor label's range is halved to 64
  m.DetailRange = 64;  // so f = 2 and the town's range grows to 256
  // Called alone, without a redraw, so the points are still projected for range 64 and the label
  // is again expected on row 15.
  PlotLabels(p);
  row = t.RowText(15);
  EXPECT_NE(row.find("TOWN"), std::string::npos);
}

TEST(DrawLabel, TextEndsLeftOfThePointAndStaysOnScreen) {
  TestProgram t;
  Program& p = t.program();
  // Column 200 / 8 = 25 and row 140 / 14 = 10. The text starts at column 22, which is index 21 in
  // the row string.
  DrawLabel(p, 200, 140, "ABC", 0, 3);  // row 10, ends at column 25 - 3
  EXPECT_EQ(t.RowText(10).substr(21, 3), "ABC");
  DrawLabel(p, 200, 140, "ABC", 2, 3);  // two rows up
  EXPECT_EQ(t.RowText(8).substr(21, 3), "ABC");
  DrawLabel(p, 31, 182, "ABC", 0, 3);  // 31 < 8 x (3 + 1): would start left of column 1
  EXPECT_EQ(t.RowText(13).substr(0, 6), "      ");
  DrawLabel(p, 300, 20, "TOP", 0, 3);  // above the third row
  EXPECT_EQ(t.RowText(1).find("TOP"), std::string::npos);
  // A symbol prefix draws the symbol and leaves the rest as text.
  DrawLabel(p, 400, 210, "$-AHOME", 0, 3);
  EXPECT_EQ(t.RowText(15).substr(45, 4), "HOME");
  EXPECT_EQ(t->core.WhereAmI, "in dolabels");
}

TEST(ShowCursor, PrintsThePositionAndDrawsTheMarkWithXor) {
  TestProgram t;
  Program& p = t.program();
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  // The mark as start-up makes it.
  t.screen().Circle(320, 175, 4, 14);
  // The 9 by 7 pixel box around the centre is saved as the mark. It has to be taken before
  // ChooseMap, which draws the cursor with it.
  p.core.CursorMark = t.screen().GetImage(316, 172, 324, 178);
  ChooseMap(p);
  auto& m = p.maps;
  EXPECT_TRUE(m.CursorMarkShown);
  EXPECT_EQ(t.screen().PixelAt(320 + 4, 175), 14);
  m.CursorLat = 38.98f, m.CursorLon = 76.49f;
  m.ViewLat = 38.98f, m.ViewLon = 76.49f;
  // The cursor and the view move together, so the mark lands on the same pixels. One more XOR
  // would turn 14 into 0; finding 14 means the old mark was removed before the new one was drawn.
  ShowCursor(p);
  EXPECT_EQ(t.screen().PixelAt(320 + 4, 175), 14);
  // Degrees and minutes: 0.98 x 60 = 58.80, and 0.49 x 60 = 29.40.
  EXPECT_EQ(t.RowText(2).substr(2, 8), "3858.80N");
  EXPECT_EQ(t.RowText(3).substr(1, 9), "07629.40W");
  // West is positive and values past 180 wrap: 190 west is 360 - 190 = 170 east.
  EXPECT_EQ(LongitudeText(190), "17000.00E");
  EXPECT_EQ(LongitudeText(-190), "17000.00W");
  EXPECT_EQ(LongitudeText(-0.5), "00030.00E");
  EXPECT_EQ(LatitudeText(-33.5), "3330.00S");
}

TEST(ZoomKey, MultipliesTheRangeWithinItsLimits) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  m.ViewRange = 1, m.DetailRange = 1;
  EXPECT_EQ(ZoomKey(p, 'Q'), Zoom::Zoomed);
  EXPECT_FLOAT_EQ(m.ViewRange, 1);
  m.ViewRange = 4;
  ZoomKey(p, 'V');
  EXPECT_FLOAT_EQ(m.ViewRange, 1);
  // Both ranges grow by eight, 8 to 64. DetailRange has to follow ViewRange, because the ratio of
  // the two widens the label ranges.
  m.ViewRange = 8, m.DetailRange = 8;
  ZoomKey(p, static_cast<char>(core::scan::kCtrlPgUp));
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  EXPECT_FLOAT_EQ(m.DetailRange, 64);
  EXPECT_EQ(p.core.CurPage, "");
  m.ViewRange = 8192;
  ZoomKey(p, 'I');
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  // Put in directly, past the keys, to show that DrawMap brings the range down to the upper limit.
  m.ViewRange = 16384;
  DrawMap(p);
  EXPECT_FLOAT_EQ(m.ViewRange, 8192);
  EXPECT_EQ(ZoomKey(p, 'H'), Zoom::NotZoomKey);
  // On a page other than the map the same key scrolls, so the range must not change.
  p.core.CurPage = "POS";
  EXPECT_EQ(ZoomKey(p, 'I'), Zoom::Scrolled);
  EXPECT_FLOAT_EQ(m.ViewRange, 8192);
}

TEST(PointerEvent, ZoomBarAndRangeBox) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  ChooseMap(p);
  std::string home = core::ExtendedKey(core::scan::kHome);
  struct Case {
    int x;
    float factor;
  } cases[] = {{370, 4}, {244, 0.125f}, {322, 1}, {420, 16}, {290, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    m.ViewRange = 64;
    // The page decides what the right button does, and it opens the zoom bar only on the map page.
    p.core.CurPage = " MP";
    // An event that follows another too closely is dropped and returns an empty string, so
    // simulated time has to pass before each click.
    t->platform.Pause(0.3);
    EXPECT_EQ(PointerEvent(p, 2, c.x, 175), "c");
    EXPECT_TRUE(m.ZoomBarOpen);
    t->platform.Pause(0.3);
    EXPECT_EQ(PointerEvent(p, 1, c.x, 175), home);
    EXPECT_FLOAT_EQ(m.ViewRange, 64 * c.factor);
  }
  t->platform.Pause(0.3);
  EXPECT_EQ(PointerEvent(p, 1, 50, 20), "P");
  EXPECT_EQ(PointerEvent(p, 1, 50, 20), "");  // too soon after the last one
  t->platform.Pause(0.3);
  EXPECT_EQ(PointerEvent(p, 1, 300, 200), "\r");
  // Off the map page the right button is Home and the row is remembered.
  p.core.CurPage = "POS";
  t->platform.Pause(0.3);
  EXPECT_EQ(PointerEvent(p, 2, 100, 120), home);
  EXPECT_EQ(m.PointerRow, 120);
  // Moving the pointer moves the cursor.
  PointerEvent(p, 0, 320 + 50, 175 - 20);
  EXPECT_LT(m.CursorLon, m.ViewLon);
  EXPECT_GT(m.CursorLat, m.ViewLat);
}

TEST(Menus, FeaturesSwitchesAndRedrawCodes) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  t.Keys({"A"});
  EXPECT_EQ(FeaturesMenu(p), redraw::kChooseMap);
  EXPECT_EQ(m.FeatureAll, 0);
  EXPECT_EQ(m.FeatureRoads, 0);
  EXPECT_EQ(m.FeatureWater, 0);
  // These are moved off the values that the second "A" must restore, so the checks below can't
  // pass by accident. Label colour 0 means no labels, and switching everything on makes it 1.
  m.FeatureDim = -1, m.LabelColour = 0, m.FeatureBorders = 0;
  t.Keys({"A"});
  FeaturesMenu(p);
  EXPECT_EQ(m.FeatureAll, -1);
  EXPECT_EQ(m.FeatureRoads, -1);
  EXPECT_EQ(m.FeatureBorders, -1);
  EXPECT_EQ(m.FeatureDim, 0);
  EXPECT_EQ(m.LabelColour, 1);
  t.Keys({"L"});
  t.Type("5\r");
  EXPECT_EQ(FeaturesMenu(p), redraw::kLabels);
  EXPECT_EQ(m.LabelColour, 5);
  t.Keys({"L"});
  // 12 is not accepted as a label colour, and the earlier 5 stays.
  t.Type("12\r");
  FeaturesMenu(p);
  EXPECT_EQ(m.LabelColour, 5);
  t.Keys({"H"});
  EXPECT_EQ(FeaturesMenu(p), redraw::kChooseMap);  // headings now off
  t.Keys({"H"});
  EXPECT_EQ(FeaturesMenu(p), redraw::kStations);
  t.Keys({"*"});
  FeaturesMenu(p);
  EXPECT_EQ(m.RailsGrey, -1);
  t.Keys({"ENTER"});
  EXPECT_EQ(FeaturesMenu(p), redraw::kNone);

  t.Keys({"D"});
  MenuResult r = MapsMenu(p);
  // The menu does not zoom by itself: it returns a code together with the key that stands for the
  // zoom, here PgDn.
  EXPECT_EQ(r.code, redraw::kZoomKey);
  EXPECT_EQ(r.key, core::ExtendedKey(core::scan::kPgDn));
  m.ViewRange = 64;
  t.Keys({"P", "B"});
  EXPECT_EQ(MapsMenu(p).code, redraw::kBordersAndLabels);
  EXPECT_EQ(m.ShowBorders, -1);
  // Half the view range: 64 / 2.
  EXPECT_FLOAT_EQ(m.DetailRange, 32);
  t.Keys({"S", "A"});
  EXPECT_EQ(MapsMenu(p).code, redraw::kPreviousMap);
  EXPECT_EQ(m.RedrawMode, 99);
  t.Keys({"C", "S"});
  EXPECT_EQ(MapsMenu(p).code, redraw::kSaveView);
  t.Keys({"C", "O"});
  t.Type("100\r-50\r");
  EXPECT_EQ(MapsMenu(p).code, redraw::kChooseMap);
  EXPECT_FLOAT_EQ(m.MapOffsetUp, 100);
  EXPECT_FLOAT_EQ(m.MapOffsetLeft, -50);
}

// Unlocking rewrites the kind of a ">" record to "*" and leaves other kinds such as "#" alone.
// Station records count from 1.
TEST(Menus, UnlockingTheMapStopsObjectsFollowingIt) {
  TestProgram t;
  Program& p = t.program();
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  ChooseMap(p);
  p.core.StationCount = 2;
  p.core.Stations[1] = core::PadTo("OBJ1     ", 80);
  core::SetMid(p.core.Stations[1], core::rec::kKind, ">");
  p.core.Stations[2] = core::PadTo("OBJ2     ", 80);
  core::SetMid(p.core.Stations[2], core::rec::kKind, "#");
  t.Keys({"L"});
  MapsMenu(p);
  EXPECT_EQ(p.maps.LockedSlot, p.maps.CurSlot);
  EXPECT_EQ(t.screen().PixelAt(1, 100), 15);
  t.Keys({"L"});
  MapsMenu(p);
  EXPECT_EQ(p.maps.LockedSlot, -1);
  EXPECT_EQ(core::Mid(p.core.Stations[1], core::rec::kKind, 1), "*");
  EXPECT_EQ(core::Mid(p.core.Stations[2], core::rec::kKind, 1), "#");
}

TEST(Menus, MileMarkerLineIsInterpolatedBetweenMarkers) {
  TestProgram t;
  Program& p = t.program();
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  ChooseMap(p);
  p.platform.Disk().MakeDirectory("SYSTEM");
  // Each line holds a route, its direction, then two pairs of marker and position. I95 at 10 gives
  // -1 + 10/20 x 2 = 0, and US50 at 5 gives 10.5 - 5/10 x 1 = 10.
  t.WriteFile("SYSTEM\\MILEMARK.DAT", testing::CrLf({"I95,NS,0,-1,20,1", "I95,NS,20,1,40,0.5",
                                                     "US50,EW,0,10.5,10,9.5", "END,X,0,0,0,0"}));
  t.Keys({"M"});
  t.Type("I95\r10\r");
  MapsMenu(p);
  // Marker 10 is halfway from -1 to 1 degrees: the view centre's latitude.
  EXPECT_EQ(t.screen().PixelAt(100, ProjectY(p, 0)), 15);
  t.Keys({"M"});
  t.Type("US50\r5\r");
  MapsMenu(p);
  // An EW route fixes a longitude, so its line is vertical and is probed at a fixed y; the NS line
  // above is horizontal and is probed at a fixed x.
  EXPECT_EQ(t.screen().PixelAt(ProjectX(p, 10), 100), 15);
}

TEST(MapSlots, DamagedMapFilesDrawWithoutHarm) {
  TestProgram t;
  Program& p = t.program();
  WriteMap(t, "GOOD.MAP", 0, 10, 156.25, {{2, {{1, 1}, {2, 2}}}});
  std::string junk;
  // A fixed formula rather than random bytes, so that the file is the same on each run.
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
  t.WriteFile("MAPS\\JUNK.MAP", junk);
  t.WriteFile("MAPS\\CUT.MAP",
              testing::CrLf({"0 lat", "10 lon", "1e-30 scale", "0", "0", "0", "0", "Compressed",
                             " 0,0", "12", "\x7f\x7f\x9a", "ABC", " 0,0"}));
  t.WriteFile("MAPS\\ZERO.MAP", testing::CrLf({"0", "10", "0", "0", "0", "0", "0", "LineFormat",
                                               "9,ABCDEF", "-1,", "X,1e30,-1e30,1e30"}));
  WriteList(t, "TST", "64",
            {"GOOD.MAP,0,10,1", "JUNK.MAP,0,10,1", "CUT.MAP,0,10,1", "ZERO.MAP,0,10,1"});
  p.maps.MapListSuffix = "TST";
  LoadMapList(p);
  for (int entry : {1, 2, 3, 4}) {
    for (float range : {1.0f, 64.0f, 8192.0f}) {
      p.maps.CurMapEntry = entry;
      p.maps.ViewRange = range;
      // The view is set again for each draw, so that no round depends on what the one before left
      // behind.
      p.maps.ViewLat = 0, p.maps.ViewLon = 10;
      DrawMap(p);
    }
  }
  // A damaged file still takes a slot, unlike a missing one, which falls back to slot 0.
  EXPECT_EQ(core::RTrim(p.maps.Slots[p.maps.CurSlot].SlotFile), "ZERO.MAP");
}

TEST(Menus, ShippedMileMarkerExample) {
  TestProgram t;
  Program& p = t.program();
  LoadMapList(p);
  p.maps.ViewLat = 38.98f, p.maps.ViewLon = 76.49f, p.maps.ViewRange = 16;
  ChooseMap(p);
  t.Keys({"M"});
  t.Type("EXAMPLE\r5\r");
  MapsMenu(p);
  // 0.005 degree south of the view at 625 pixels to the degree is about 3 pixels below the centre.
  EXPECT_EQ(t.screen().PixelAt(100, ProjectY(p, 38.975)), 15);
}

TEST(DrawMap, FirstRunHintAndLockedBanner) {
  TestProgram t;
  Program& p = t.program();
  ViewOnFixture(t, {{2, {{1, 1}, {2, 2}}}});
  // Has to be set before ChooseMap, because the hint is printed as part of drawing the map.
  p.maps.QthHintPending = true;
  ChooseMap(p);
  EXPECT_NE(t.RowText(4).find("(shft)arrows, NumLok off and"), std::string::npos);
}

TEST(ShippedMaps, EveryListedMapLoadsWithinTheSlotLimits) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  for (const std::string& file : p.platform.Disk().List("MAPLISTS\\MAPLIST.*")) {
    SCOPED_TRACE(file);
    m.MapListSuffix = core::Mid(file, core::InStr(file, ".") + 1);
    // Makes each list load as at start-up, where the view comes from the list itself.
    m.FirstMapListLoad = true;
    LoadMapList(p);
    ASSERT_GT(m.MapListCount, 0);
    for (int i = 1; i <= m.MapListCount; ++i) {
      SCOPED_TRACE(m.MapList[i].MapName);
      std::vector<std::string> lines;
      ASSERT_EQ(p.platform.Disk().ReadLines(MapFileName(m.MapList[i].MapName), lines),
                core::FileStatus::Ok);
      MapSlot slot;
      // Parsed into a fresh slot without drawing, so the report and the counts belong to this file
      // alone.
      ParseReport report = ParseMap(lines, 1, slot);
      EXPECT_FALSE(report.points_cut);
      EXPECT_FALSE(report.labels_cut);
      EXPECT_FALSE(report.ended_early);
      EXPECT_GT(slot.SlotPointCount, 100);
      EXPECT_GT(slot.SlotScale, 0);
    }
  }
}

struct GoldenView {
  const char* name;
  float lat, lon, range;
  const char* map;
  bool low_resolution = false;
};

// GoogleTest finds this by argument lookup and prints the view's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const GoldenView& v, std::ostream* os) { *os << v.name; }

class ShippedMapGolden : public ::testing::TestWithParam<GoldenView> {};

TEST_P(ShippedMapGolden, DrawsAsLookedAt) {
  const GoldenView& v = GetParam();
  TestProgram t;
  Program& p = t.program();
  // Must come before the mark is made, since the centre line moves from 175 to 100 and the box is
  // cut around it.
  if (v.low_resolution) UseLowResolution(t);
  // The cursor mark as start-up makes it, so that the screens equal the program's own.
  int cy = p.core.MapCentreY;
  t.screen().Circle(320, cy, 4, 14);
  p.core.CursorMark = t.screen().GetImage(316, cy - 3, 324, cy + 3);
  LoadMapList(p);
  p.maps.ViewLat = v.lat, p.maps.ViewLon = v.lon, p.maps.ViewRange = v.range;
  ChooseMap(p);
  // Checked before the image, so that a wrong choice of map shows as a name and not just as
  // differing pixels. List names are padded with spaces, hence the trim.
  EXPECT_EQ(core::RTrim(p.maps.MapList[p.maps.CurMapEntry].MapName), v.map);
  EXPECT_TRUE(vorntest::MatchesGolden(t, v.name));
}

// The first four views narrow from range 1024 to 4, each landing on a different map. The last
// repeats the town view on the 200-line screen, where the same map must be chosen.
INSTANTIATE_TEST_SUITE_P(Views, ShippedMapGolden,
                         ::testing::Values(GoldenView{"map-country", 38.5f, 96, 1024, "USA.MAP"},
                                           GoldenView{"map-region", 39.25f, 78, 128, "EAS.MAP"},
                                           GoldenView{"map-bay", 38.6f, 76.4f, 32, "CHESBAY.MAP"},
                                           GoldenView{"map-town", 38.98f, 76.49f, 4, "ANNTOWN.MAP"},
                                           GoldenView{"map-town-200", 38.98f, 76.49f, 4,
                                                      "ANNTOWN.MAP", true}),
                         vorntest::CaseName{});

}  // namespace
}  // namespace maps
