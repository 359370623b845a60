#include "maps/maplist.h"

#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/text.h"
#include "map_fixtures.h"
#include "maps/controls.h"
#include "support/test_program.h"

namespace maps {
namespace {

using testing::WriteList;
using vorntest::TestProgram;

TEST(MapList, ReadsTheDefaultViewAndTheEntries) {
  TestProgram t(false);
  WriteList(t, "USA", "100",
            {"US.MAP,37,95,1500", " *OLD.MAP,1,2,3", ",5,6,7", "  CD.MAP,39.5,76.5,64"},
            "                DEFAULT");
  Program& p = t.program();
  LoadMapList(p);
  auto& m = p.maps;
  EXPECT_FLOAT_EQ(m.SavedViews[1].Lat, 39);
  EXPECT_FLOAT_EQ(m.SavedViews[1].Lon, 77);
  EXPECT_FLOAT_EQ(m.SavedViews[1].Range, 64);  // largest power of two not above 100
  EXPECT_FLOAT_EQ(m.MapListRawRange, 100);
  EXPECT_EQ(m.MapListIsDefault, -1);
  // The first load takes the view from the list.
  EXPECT_FLOAT_EQ(m.ViewLat, 39);
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  // "*" and empty names leave no gap.
  ASSERT_EQ(m.MapListCount, 2);
  EXPECT_EQ(m.MapList[1].MapName, "US.MAP               ");
  EXPECT_EQ(m.MapList[2].MapName, "CD.MAP               ");
  EXPECT_FLOAT_EQ(m.MapList[2].MapLat, 39.5f);
  EXPECT_FLOAT_EQ(m.MapList[2].MapExtent, 64);

  // A later load leaves the view alone.
  m.ViewRange = 8;
  WriteList(t, "USA", "128", {"US.MAP,37,95,1500"});
  LoadMapList(p);
  EXPECT_FLOAT_EQ(m.ViewRange, 8);
  EXPECT_FLOAT_EQ(m.SavedViews[1].Range, 128);
  EXPECT_EQ(m.MapListCount, 1);
}

TEST(MapList, DefaultWordCountsOnlyPastTheFourteenthCharacter) {
  TestProgram t(false);
  t->platform.Disk().MakeDirectory("MAPLISTS");
  t.WriteFile("MAPLISTS\\MAPLIST.USA",
              testing::CrLf({"39 is DEFAULT", "77 b", "0.5 c", "0 d", "* BEGIN *"}));
  LoadMapList(t.program());
  EXPECT_EQ(t->maps.MapListIsDefault, 0);
  EXPECT_FLOAT_EQ(t->maps.SavedViews[1].Range, 0.5f);
}

TEST(MapList, WithoutBeginLineThereAreNoEntries) {
  TestProgram t(false);
  t->platform.Disk().MakeDirectory("MAPLISTS");
  t.WriteFile("MAPLISTS\\MAPLIST.USA",
              testing::CrLf({"39 a", "77 b", "64 c", "0 d", "US.MAP,37,95,1500, x"}));
  LoadMapList(t.program());
  EXPECT_EQ(t->maps.MapListCount, 0);
}

TEST(MapList, TooManyEntriesAreReportedFromOneHundredSixtyEight) {
  for (int count : {167, 168, 175}) {
    SCOPED_TRACE(count);
    TestProgram t(false);
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back("M" + std::to_string(i) + ".MAP,39,77,10");
    WriteList(t, "USA", "64", entries);
    double before = t->platform.Elapsed();
    LoadMapList(t.program());
    EXPECT_EQ(t->maps.MapListCount, std::min(count, 170));
    bool warned = t.RowText(12).starts_with("Too many MAPS in MAPLIST.map file");
    EXPECT_EQ(warned, count >= 168);
    EXPECT_EQ(t.RowText(14).starts_with("Remove mapnames"), count >= 168);
    EXPECT_EQ(t->platform.Elapsed() - before >= 4, count >= 168);
  }
}

TEST(MapList, MissingListsAndDirectories) {
  {  // later, with a view: the old table stays and the suffix falls back.
    TestProgram t(false);
    WriteList(t, "USA", "64", {"US.MAP,37,95,1500"});
    LoadMapList(t.program());
    t->maps.MapListSuffix = "XYZ";
    LoadMapList(t.program());
    EXPECT_TRUE(t.RowText(1).starts_with("FILE NOT FOUND"));
    EXPECT_EQ(t->maps.MapListSuffix, "USA");
    EXPECT_EQ(t->maps.MapListCount, 1);
  }
  {  // first start: the program cannot go on.
    TestProgram t(false);
    t->maps.MapListSuffix = "EAS";
    WriteList(t, "USA", "64", {});
    EXPECT_THROW(LoadMapList(t.program()), core::ProgramExit);
    EXPECT_TRUE(t.RowText(1).starts_with("Can't run without MAPLIST.EAS!"));
  }
  {  // no MAPLISTS directory at all, with a view set.
    TestProgram t(false);
    t->maps.ViewLat = 39;
    LoadMapList(t.program());
    EXPECT_TRUE(t.RowText(1).starts_with("Can't find MAP or MAPS directory"));
    EXPECT_EQ(t->maps.MapListCount, 0);
  }
}

TEST(MapList, ChooseMapTakesTheLastEntryStrictlyContainingTheView) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  m.MapListCount = 3;
  m.MapList[1] = {"USA.MAP", 37, 95, 1500};
  m.MapList[2] = {"EAS.MAP", 39, 77, 100};
  m.MapList[3] = {"CHESBAY.MAP", 39, 77, 40};
  m.ViewLat = 39, m.ViewLon = 77;
  struct Case {
    float range;
    float lat;
    int entry;
  } cases[] = {
      {32, 39, 3},     // both regional maps contain it: the later one wins
      {64, 39, 2},     // too big for the small map
      {100, 39, 1},    // touching the edge is not inside: entry 1
      {39, 39, 3},     // 39 < 40
      {8, 39.55f, 2},  // 0.55 x 60 + 8 = 41 is past the small map's 40
      {200, 39, 1},    // no map fits: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    m.ViewRange = c.range;
    m.ViewLat = c.lat;
    ChooseMap(p);
    EXPECT_EQ(m.CurMapEntry, c.entry);
    EXPECT_EQ(p.core.CurPage, " MP");
  }
  // Longitude counts 45 x cos(latitude) per degree.
  m.ViewLat = 39, m.ViewRange = 8;
  m.ViewLon = 77 + 0.8f;  // 0.8 x 45 x cos(39) = 28 + 8 < 40
  ChooseMap(p);
  EXPECT_EQ(m.CurMapEntry, 3);
  m.ViewLon = 77 + 1.0f;  // 35 + 8 > 40
  ChooseMap(p);
  EXPECT_EQ(m.CurMapEntry, 2);
  EXPECT_EQ(m.PrevMapEntry, 1);
  // A locked map stays whatever the view does.
  m.LockedSlot = 0;
  m.ViewRange = 1000;
  ChooseMap(p);
  EXPECT_EQ(m.CurMapEntry, 2);
}

TEST(MapList, RegionForView) {
  EXPECT_EQ(RegionForView(30, 85), "SE");
  EXPECT_EQ(RegionForView(45, 120), "NW");
  EXPECT_EQ(RegionForView(35, 112), "WES");
  EXPECT_EQ(RegionForView(40, 100), "CEN");
  EXPECT_EQ(RegionForView(42.5, 71), "NEA");
  EXPECT_EQ(RegionForView(41, 88), "MID");
  // Latitude 39, longitude 77 lies east of the slanting line (46.5 - 39) x 0.6 + 77 = 81.5:
  // the algorithm gives "EAS" (the Washington area); see the change list of this module.
  EXPECT_EQ(RegionForView(39, 77), "EAS");
  EXPECT_EQ(RegionForView(38.98, 76.49), "EAS");
}

TEST(MapList, ZoomSuggestsTheRegionalList) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  m.CursorLat = 30, m.CursorLon = 85;
  m.MapListSuffix = "USA";
  UpdateSuggestion(p);
  EXPECT_EQ(m.SuggestionText, "Below 32mi, Consider M-C-C to .SE");
  m.MapListSuffix = "SE";
  UpdateSuggestion(p);
  EXPECT_EQ(m.SuggestionText, "");
  m.MapListSuffix = "MYL";  // a private list: no suggestion
  UpdateSuggestion(p);
  EXPECT_EQ(m.SuggestionText, "");
}

TEST(MapList, ChangeMapListTakesOneToThreeCharacters) {
  TestProgram t;
  Program& p = t.program();
  t.Type("ABCD\r");
  EXPECT_EQ(ChangeMapList(p), redraw::kReloadList);
  EXPECT_EQ(p.maps.MapListSuffix, "USA");
  t.Type("eas\r");
  EXPECT_EQ(ChangeMapList(p), redraw::kReloadList);
  EXPECT_EQ(p.maps.MapListSuffix, "EAS");
  t.Type("\r");
  ChangeMapList(p);
  EXPECT_EQ(p.maps.MapListSuffix, "EAS");
}

}  // namespace
}  // namespace maps

namespace maps {
namespace {

TEST(MapList, ListsWithMissingFieldsStillLoad) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  m.MapListSuffix = "BAD";
  // Header lines without their descriptions or numbers, then entries cut short.
  t.WriteFile("MAPLISTS\\MAPLIST.BAD",
              testing::CrLf({"38.9", "", "", "", "* BEGIN *", "USA.MAP", "CHESBAY.MAP,38", ",,,"}));
  LoadMapList(p);
  EXPECT_FLOAT_EQ(m.SavedViews[1].Lat, 38.9f);
  EXPECT_FLOAT_EQ(m.SavedViews[1].Range, 1);  // no range: the smallest view
  ASSERT_EQ(m.MapListCount, 2);
  EXPECT_FLOAT_EQ(m.MapList[2].MapLat, 38);
  EXPECT_FLOAT_EQ(m.MapList[2].MapExtent, 0);
  RecallView(p, 1);
  EXPECT_EQ(core::RTrim(m.MapList[m.CurMapEntry].MapName), "USA.MAP");
  EXPECT_FLOAT_EQ(m.ViewRange, 1);
  EXPECT_FLOAT_EQ(m.DetailRange, 1);
}

TEST(MapList, ShippedListStartsOnTheCountryAndZoomsToTheTown) {
  TestProgram t;
  Program& p = t.program();
  auto& m = p.maps;
  LoadMapList(p);
  EXPECT_EQ(m.MapListIsDefault, -1);
  RecallView(p, 1);
  EXPECT_EQ(core::RTrim(m.MapList[m.CurMapEntry].MapName), "USA.MAP");
  m.ViewLat = 38.98f, m.ViewLon = 76.49f;
  for (auto [range, name] : {std::pair{128.0f, "EAS.MAP"},
                             {32.0f, "CHESBAY.MAP"},
                             {16.0f, "ANNAP.MAP"},
                             {4.0f, "ANNTOWN.MAP"}}) {
    m.ViewRange = range;
    ChooseMap(p);
    EXPECT_EQ(core::RTrim(m.MapList[m.CurMapEntry].MapName), name) << range;
  }
}

}  // namespace
}  // namespace maps
