#include "stations/commands.h"

#include <gtest/gtest.h>

#include "core/prompts.h"
#include "core/station_table.h"
#include "display/plot.h"
#include "maps/maplist.h"
#include "maps/navigation.h"
#include "maps/projection.h"
#include "station_fixture.h"
#include "stations/autotrack.h"
#include "stations/lists.h"
#include "stations/pages.h"

namespace stations {
namespace {

using core::Mid;

class CommandsTest : public StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    maps::LoadMapList(tp.program());
    auto& m = tp->maps;
    m.ViewLat = 38.98f, m.ViewLon = 76.49f, m.ViewRange = 16;
    maps::ChooseMap(tp.program());
  }
  // Five stations K1 .. K5 in a row east of the own station.
  void AddFive() {
    for (int i = 1; i <= 5; ++i)
      Add(Rec("K" + std::to_string(i), "  ", "221200z",
              "3858.80N/0762" + std::to_string(9 - i) + ".40W>"));
  }
  // Puts the list cursor on the row of list index `index` of a page at its first row.
  void CursorOn(int index) { SetListCursor(tp.program(), (index + 5) * tp->core.RowHeight + 7); }
  std::string Row(int row) { return tp.RowText(row); }
  vorntest::TestProgram& t() { return tp; }
};

TEST_F(CommandsTest, EnterTwiceOnTheMapHooksAndUnhooks) {
  auto& s = tp->core;
  auto& m = tp->maps;
  AddFive();
  m.CursorLat = 38.98f, m.CursorLon = 76.44f;  // nearest K3 at 76.44
  HookNearest(tp.program());
  EXPECT_EQ(s.HookedStation, 3);
  EXPECT_EQ(Row(s.ScreenRows - 3).substr(0, 11), " Hooked K3 ");
  EXPECT_EQ(Mid(Row(s.ScreenRows - 2), 1, 14), " Pos:  221200z");
  // The cursor sits on the station, ringed in yellow 20 pixels out.
  EXPECT_NEAR(m.CursorLon, 76.44, 1e-4);
  int x = maps::ProjectX(tp.program(), 76.44), y = maps::ProjectY(tp.program(), 38.98);
  EXPECT_EQ(tp.screen().PixelAt(x - 20, y), 14);
  HookNearest(tp.program());
  EXPECT_EQ(s.HookedStation, -1);
  EXPECT_EQ(Row(s.ScreenRows - 3).substr(0, 11), " Cursr@ K3 ");
  EXPECT_EQ(tp.screen().PixelAt(x - 20, y), 10);
  // A map drawing keeps the hook on the station nearest the cursor.
  s.HookedStation = 1;
  m.CursorLat = 38.98f, m.CursorLon = 76.40f;
  RehookNearest(tp.program());
  EXPECT_EQ(s.HookedStation, 5);
}

TEST_F(CommandsTest, StationMenuMarksPurgeAndDelete) {
  auto& s = tp->core;
  AddFive();
  ShowPositions(tp.program());
  auto menu = [&](int index, const std::string& keys) {
    CursorOn(index);
    tp.Type(keys);
    StationMenu(tp.program());
  };
  // The same mark twice clears it; another mark replaces it.
  menu(2, "T");
  EXPECT_EQ(Mid(s.Stations[2], 10, 1), "T");
  menu(2, "T");
  EXPECT_EQ(Mid(s.Stations[2], 10, 1), " ");
  menu(2, "A");
  menu(2, "S");
  EXPECT_EQ(Mid(s.Stations[2], 10, 1), "S");
  // Del removes the row's station; slot 0 stays.
  menu(4, "D");
  EXPECT_EQ(s.StationCount, 4);
  EXPECT_EQ(Mid(s.Stations[4], 1, 2), "K5");
  menu(0, "D");
  EXPECT_EQ(s.StationCount, 4);
  // Purge on slot 3 takes slots 1 to 3; the former slot 4 becomes slot 1.
  menu(3, "PY");
  EXPECT_EQ(s.StationCount, 1);
  EXPECT_EQ(Mid(s.Stations[1], 1, 2), "K5");
  EXPECT_EQ(tp->stations.StationsTop, 0);
  menu(1, "PN");
  EXPECT_EQ(s.StationCount, 1);
}

TEST_F(CommandsTest, StationMenuEditKeepsTheMarkAndHomeCentres) {
  auto& s = tp->core;
  auto& m = tp->maps;
  int slot = Add(Rec("K1ABC", "T>", "221200z", "3930.00N/07700.00W>", "old"));
  s.CurPage = "POS";
  ShowPositions(tp.program());
  CursorOn(slot);
  // Edit: position kept, symbol kept, no course or speed, a new comment, time, confirmed.
  tp.Type("E\r\r\r\r\rnew comment\r\rY");
  StationMenu(tp.program());
  EXPECT_EQ(Mid(s.Stations[slot], 10, 2), "T+");
  EXPECT_EQ(core::RTrim(Mid(s.Stations[slot], 38)), "new comment");

  // HOME: the range suits the symbol, the map centres on the station.
  struct Case {
    char code;
    float range, want;
  } cases[] = {{'>', 256, 64}, {'>', 2, 8}, {'d', 16, 512}, {'q', 1000, 512}};
  for (const auto& c : cases) {
    s.CurPage = "POS";
    ShowPositions(tp.program());
    s.Stations[slot][36] = c.code;
    m.ViewRange = c.range;
    CursorOn(slot);
    tp.Type("H");
    StationMenu(tp.program());
    EXPECT_FLOAT_EQ(m.ViewRange, c.want) << c.code;
    EXPECT_FLOAT_EQ(m.ViewLat, 39.5f);
    EXPECT_FLOAT_EQ(m.ViewLon, 77.0f);
    EXPECT_TRUE(maps::OnMapPage(tp.program()));
  }
}

TEST_F(CommandsTest, FindByCallPrefixAndGridSquare) {
  auto& s = tp->core;
  auto& m = tp->maps;
  Add(Rec("W3ABC", "  ", "221200z", "3930.00N/07700.00W>"));
  Add(Rec("K1XYZ", "  ", "221200z", "3830.00N/07600.00W>"));
  int later = Add(Rec("W3DEF", "  ", "221200z", "3900.00N/07630.00W>"));
  // On a list page: the later W3 station, its page, the cursor on its row.
  s.CurPage = "POS";
  tp.Type("w3\r");
  FindCommand(tp.program());
  EXPECT_EQ(s.CurStation, later);
  EXPECT_EQ(s.CurPage, "POS");
  EXPECT_EQ(ListIndexAtCursor(tp.program()), later);
  // On the map an empty answer finds it again and centres it.
  maps::ChooseMap(tp.program());
  tp.Type("\r");
  FindCommand(tp.program());
  EXPECT_FLOAT_EQ(m.ViewLat, 39.0f);
  EXPECT_FLOAT_EQ(m.ViewLon, 76.5f);

  // A grid square: the centre of the square, the range kept within 64 to 512.
  struct Case {
    float range, want;
  } cases[] = {{16, 64}, {200, 200}, {2000, 512}};
  for (const auto& c : cases) {
    m.ViewRange = c.range;
    tp.Type("[FM18\r");
    FindCommand(tp.program());
    EXPECT_FLOAT_EQ(m.ViewRange, c.want);
    EXPECT_NEAR(m.ViewLat, 38.5, 0.5);
    EXPECT_NEAR(m.ViewLon, 77, 1);
  }
  // Nothing found: the view stays, the prompt row says so.
  float lat = m.ViewLat;
  tp.Type("ZZ9\r");
  FindCommand(tp.program());
  EXPECT_FLOAT_EQ(m.ViewLat, lat);
  EXPECT_NE(tp.RowText(s.ScreenRows - 2, {.frame_colour = 12}).find("STATION ZZ9 NOT FOUND!"),
            std::string::npos);
}

TEST_F(CommandsTest, StatusPageMenuDeletesAndCreates) {
  auto& s = tp->core;
  core::AddHeard(tp.program(), "K1ABC");
  core::AddHeard(tp.program(), "W3NEW");
  int known = Add(Rec("K1ABC", "  ", "221200z", "3930.00N/07700.00W>"));
  ShowStatus(tp.program());
  // Create posit for a call without a record: a record, hooked, on the map.
  CursorOn(2);
  tp.Type("C");
  HeardMenu(tp.program());
  EXPECT_EQ(s.StationCount, 2);
  EXPECT_EQ(Mid(s.Stations[2], 1, 5), "W3NEW");
  EXPECT_EQ(s.HookedStation, 2);
  EXPECT_TRUE(maps::OnMapPage(tp.program()));
  // Delete drops the heard line, the others move up.
  ShowStatus(tp.program());
  CursorOn(1);
  tp.Type("D");
  HeardMenu(tp.program());
  EXPECT_EQ(s.HeardCount, 1);
  EXPECT_EQ(Mid(s.Heard[1], 1, 5), "W3NEW");
  // Send hooks the station and hands over to the message key.
  ShowStatus(tp.program());
  core::AddHeard(tp.program(), "K1ABC");
  CursorOn(2);
  tp.Type("S");
  HeardMenu(tp.program());
  EXPECT_EQ(s.HookedStation, known);
  EXPECT_EQ(s.QueuedKey, "S");
}

TEST_F(CommandsTest, NextWeatherStationGoesRound) {
  auto& s = tp->core;
  Add(Rec("WX1", "  ", "221200z", "3930.00N/07700.00W_", "220/004g005t077"));
  Add(Rec("K1", "  ", "221200z", "3930.00N/07700.00W>"));
  Add(Rec("WX2", "  ", "221200z", "3930.00N/07700.00WW"));
  s.HookedStation = 2;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    NextWeatherStation(tp.program());
    seen.push_back(tp->stations.WxCursor);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 3, -1, 1}));
  EXPECT_EQ(s.HookedStation, -1);
}

TEST_F(CommandsTest, AutoTrackAndFitAll) {
  auto& s = tp->core;
  auto& m = tp->maps;
  // A tracked station leaving the view east: the view runs ahead of it, so that it sits 0.8
  // of the half-width west of the centre, on the side it came from.
  int slot = Add(Rec("K1TRK", "T>", "221200z", "3858.80N/07629.40W>"));
  const double half_width = m.ViewRange / (50 * m.LonFactor);
  double lon = m.ViewLon - 1.2 * half_width;
  std::string record =
      Rec("K1TRK", "T>", "221200z", core::Left(core::FormatLatLon(38.98, lon, '/', '>'), 19));
  display::StoreAndPlot(tp.program(), slot, record);
  EXPECT_NEAR(m.ViewLon, lon - 0.8 * half_width, 1e-3);
  EXPECT_FLOAT_EQ(m.ViewLat, 38.98f);
  EXPECT_NE(tp.RowText(1, vorntest::kFramed).find("AUTO-TRACK MODE IS ON"), std::string::npos);

  // Fit to all stations needs three of them.
  s.StationCount = 1;
  m.ViewRange = 16;
  float lat = m.ViewLat;
  maps::FitAllStations(tp.program());
  EXPECT_FLOAT_EQ(m.ViewRange, 16);
  EXPECT_FLOAT_EQ(m.ViewLat, lat);
}

}  // namespace
}  // namespace stations
