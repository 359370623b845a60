/*
 * Checks how the station lists are sorted, cleared, filtered and picked from with the cursor. A
 * station is spread over several tables that share one slot number, with the own station in slot
 * 0, so the tests fill those tables side by side and see whether they stay in step. The filter and
 * cursor tests draw a page first where the command depends on it, because the current page, the
 * top slot and the cursor live in shared program state. Keys are queued before the command that
 * reads them.
 */
#include "stations/lists.h"

#include <gtest/gtest.h>

#include "core/platform.h"
#include "core/text.h"
#include "stations/just.h"
#include "stations/pages.h"
#include "stations/station_fixture.h"
#include "support/test_program.h"

namespace stations {
namespace {

using core::PadTo;

class ListsTest : public StationFixture {
 protected:
  // A symbol is two characters kept apart in the record: the table sits between latitude and
  // longitude, the code right after the longitude. The result is the slot the station went into.
  int AddWithSymbol(const std::string& call, const std::string& flag_kind, char table, char code) {
    return Add(
        Rec(call, flag_kind, "221200z", std::string("3900.00N") + table + "07630.00W" + code));
  }
};

TEST_F(ListsTest, OrderListsSortsByTimeKeepingEqualTimesAndSlotZero) {
  auto& s = tp->core;
  // The spread of times defeats a plain exchange sort, which would swap A and C.
  const char* stamps[] = {"221203z", "221201z", "221203z", "221201z"};
  // One-letter calls let the sorted order be read off as a string of first characters.
  const char* calls[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    // The values in a slot are derived from i, so after the sort they still tell whose they are: A
    // has '!', 0, 10 and 20, B has '"', 1, 11 and 21.
    int slot = Add(Rec(calls[i], " !", stamps[i], "3900.00N/07630.00W-"));
    s.StationPaths[slot] = PadTo(std::string(" ") + calls[i] + ">APVORN:", 50);
    s.StationHourly[slot] = PadTo(std::string(1, static_cast<char>(33 + i)), 23);
    s.StationNextTx[slot] = static_cast<float>(i);
    s.StationTxCount[slot] = static_cast<int16_t>(10 + i);
    s.StationLeg[slot] = static_cast<int16_t>(20 + i);
    // Heard lines carry their own time, six digits from column 11 after the call, without the z of
    // the station record.
    s.Heard[slot] =
        PadTo(std::string(calls[i]) + "         " + std::string(stamps[i]).substr(0, 6), 80);
  }
  // The own station gets the latest time on purpose: a sort that took slot 0 along would move it
  // to the end.
  s.Stations[0] = Rec("N0CALL", " @", "229999z", "3858.80N/07629.40W-");
  s.Heard[0] = PadTo("N0CALL    229999 own", 80);
  s.HeardCount = 4;
  // The hook and the weather cursor are slot numbers, not calls, so they must be rewritten when
  // their stations move: A goes from 1 to 3, C from 3 to 4.
  s.HookedStation = 1;        // A
  tp->stations.WxCursor = 3;  // C

  OrderLists(tp.program());

  std::string order;
  // Sorted by time, the two 221201z stations come first and the two 221203z stations last, in both
  // cases in the order they were added.
  for (int i = 1; i <= 4; ++i) order += s.Stations[i][0];
  EXPECT_EQ(order, "BDAC");
  EXPECT_EQ(s.Stations[0].substr(0, 6), "N0CALL");
  // Everything of a slot moves with it.
  EXPECT_EQ(s.StationPaths[3].substr(0, 3), " A>");
  EXPECT_EQ(s.StationHourly[3][0], '!');
  EXPECT_EQ(s.StationNextTx[3], 0);
  EXPECT_EQ(s.StationTxCount[3], 10);
  EXPECT_EQ(s.StationLeg[3], 20);
  EXPECT_EQ(s.HookedStation, 3);
  EXPECT_EQ(tp->stations.WxCursor, 4);

  std::string heard;
  for (int i = 1; i <= 4; ++i) heard += s.Heard[i][0];
  EXPECT_EQ(heard, "BDAC");
  EXPECT_EQ(s.Heard[0].substr(0, 6), "N0CALL");
}

TEST_F(ListsTest, ClearListsKeepsSlotZero) {
  auto& s = tp->core;
  Add(Rec("K1ABC", "T!", "221200z", "3900.00N/07630.00W-"));
  // Slots 0 and 1 get different contents in each table, so the checks can tell a kept own station
  // from a cleared neighbour.
  s.StationPaths[0] = PadTo("*N0CALL>APVORN:", 50);
  s.StationPaths[1] = PadTo("*K1ABC>APVORN:", 50);
  s.StationHourly[0] = PadTo("(", 23);
  s.StationHourly[1] = PadTo("%", 23);
  s.Heard[0] = PadTo("N0CALL    221200 >221200zstatus", 80);
  s.Heard[1] = PadTo("K1ABC     221200 text", 80);
  s.HeardCount = 1;
  s.StatusLines[1] = PadTo("K1ABC     221200 text", 80);
  s.StatusCount = 1;
  tp->stations.TrafficLines[1] = "traffic";
  tp->stations.TrafficIndex = 1;
  s.HookedStation = 1;

  ClearLists(tp.program());

  EXPECT_EQ(s.StationCount, 0);
  EXPECT_EQ(s.HeardCount, 0);
  EXPECT_EQ(s.StatusCount, 0);
  EXPECT_EQ(tp->stations.TrafficIndex, 0);
  EXPECT_EQ(tp->stations.LastKey, "L");
  // Slot 1 is blank after clearing, so a hook left on it would name no station.
  EXPECT_EQ(s.HookedStation, core::kNoSlot);
  EXPECT_EQ(s.Stations[0].substr(0, 6), "N0CALL");
  EXPECT_EQ(s.StationPaths[0].substr(0, 7), "*N0CALL");
  EXPECT_EQ(s.StationHourly[0][0], '(');
  EXPECT_EQ(s.Heard[0].substr(0, 6), "N0CALL");
  // Cleared records are blanks of full width (80, 50 and 23), not empty strings, so the fixed
  // columns stay readable. Traffic lines have no such width and become empty.
  EXPECT_EQ(s.Stations[1], std::string(80, ' '));
  EXPECT_EQ(s.StationPaths[1], std::string(50, ' '));
  EXPECT_EQ(s.StationHourly[1], std::string(23, ' '));
  EXPECT_EQ(s.Heard[1], std::string(80, ' '));
  EXPECT_TRUE(tp->stations.TrafficLines[1].empty());
}

TEST_F(ListsTest, FilterClasses) {
  struct Case {
    std::string symbol2, passes;  // the filters it passes among D M W N
  } cases[] = {
      {"/#", "D"},  {"\\#", "D"},   {"/&", "D"},   {"/I", "D"},    {"\\I", "DWN"},
      {"/_", "WN"}, {"\\_", "DWN"}, {"/W", "WN"},  {"\\W", "DWN"}, {"/>", "MN"},
      {"/k", "MN"}, {"\\>", "MN"},  {"\\n", "MN"}, {"/n", ""},     {"\\k", ""},
      {"/(", ""},   {"\\(", "WN"},  {"\\u", "MN"}, {"/-", ""},     {"\\{", "WN"},
  };
  // One station in slot 1 serves for the whole table of cases. Its record says "/-" throughout, so
  // the class is seen to follow the symbol passed in, not the one in the record.
  AddWithSymbol("K1ABC", " !", '/', '-');
  for (const auto& c : cases) {
    std::string got;
    // The third letter of a class filter names the class, and f[2] collects it: "/_" passes DoW
    // and DoN and gives "WN".
    for (const char* f : {"DoD", "DoM", "DoW", "DoN"})
      if (StationPassesFilter(tp.program(), 1, c.symbol2, f)) got += f[2];
    // Rebuilds the expected letters in the order the filters are tried, so their order in the
    // table above does not matter.
    std::string want;
    for (char f : std::string("DMWN"))
      if (c.passes.find(f) != std::string::npos) want += f;
    EXPECT_EQ(got, want) << c.symbol2;
    // An empty filter and "DoT" let these symbols through, and a symbol used as the filter passes
    // itself.
    EXPECT_TRUE(StationPassesFilter(tp.program(), 1, c.symbol2, ""));
    EXPECT_TRUE(StationPassesFilter(tp.program(), 1, c.symbol2, "DoT"));
    EXPECT_TRUE(StationPassesFilter(tp.program(), 1, c.symbol2, c.symbol2));
  }
  // "spcl" goes by the S mark in front of the kind, "objs" by the kind '*'; both stations share
  // one symbol, so the symbol cannot decide.
  int marked = AddWithSymbol("K1SPC", "S!", '/', '-');
  int object = AddWithSymbol("OBJ1", " *", '/', '-');
  EXPECT_TRUE(StationPassesFilter(tp.program(), marked, "/-", "spcl"));
  EXPECT_FALSE(StationPassesFilter(tp.program(), object, "/-", "spcl"));
  EXPECT_TRUE(StationPassesFilter(tp.program(), object, "/-", "objs"));
  EXPECT_FALSE(StationPassesFilter(tp.program(), marked, "/-", "objs"));
  EXPECT_FALSE(StationPassesFilter(tp.program(), 1, "/-", "/>"));
}

TEST_F(ListsTest, JustOnThePositionsPageListsTheClass) {
  AddWithSymbol("DIGI1", " !", '/', '#');
  AddWithSymbol("CAR1", " !", '/', '>');
  AddWithSymbol("WX1", " !", '/', '_');
  // The page has to be up first: JustCommand then redraws the list itself and returns false, where
  // on the map it returns true.
  ShowPositions(tp.program());
  std::string filter;
  tp.Keys({"M"});
  EXPECT_FALSE(JustCommand(tp.program(), filter));
  EXPECT_EQ(filter, "DoM");
  EXPECT_EQ(tp->stations.ShowAllStations, core::kOff);
  EXPECT_EQ(tp->core.CurPage, "POS-J");
  EXPECT_EQ(tp.RowText(6).substr(0, 4), "CAR1");
  // The digipeater, the weather station and the own station in slot 0 are all left out, so CAR1 is
  // the only row.
  EXPECT_EQ(tp.RowText(7), std::string(80, ' '));
  EXPECT_EQ(tp.RowText(2).substr(2, 50), " JUST SELECTED STATIONS through page 1 .  Hit JUST");

  // ENTER changes nothing; "A" takes the filter away again; away from the pages the
  // caller redraws the map.
  tp.Keys({"ENTER"});
  EXPECT_FALSE(JustCommand(tp.program(), filter));
  EXPECT_EQ(filter, "DoM");
  // The page name alone is changed; the command goes by it, not by what is on the screen.
  tp->core.CurPage = " MP";
  tp.Keys({"A"});
  EXPECT_TRUE(JustCommand(tp.program(), filter));
  EXPECT_EQ(filter, "");
  EXPECT_EQ(tp->stations.ShowAllStations, core::kOn);
  for (auto [key, want] : {std::pair{"D", "DoD"},
                           {"W", "DoW"},
                           {"N", "DoN"},
                           {"S", "spcl"},
                           {"B", "objs"},
                           {"I", ""}}) {
    tp.Keys({key});
    EXPECT_TRUE(JustCommand(tp.program(), filter));
    EXPECT_EQ(filter, want) << key;
  }
  EXPECT_EQ(tp->stations.LastKey, "*");
  // Onesym without a symbol chosen leaves the filter as it was.
  filter = "DoW";
  // The result is false even on the map, since nothing changed and no redraw is due.
  tp.Keys({"O", "ENTER"});
  EXPECT_FALSE(JustCommand(tp.program(), filter));
  EXPECT_EQ(filter, "DoW");
}

TEST_F(ListsTest, JustPrintsToAFileAndGoesOnPageByPage) {
  for (int i = 1; i <= 20; ++i) AddWithSymbol("WX" + std::to_string(i), " !", '/', '_');
  std::string filter;
  tp->core.CurPage = " MP";
  // The queue follows the dialogue: P asks for a file name, the typed name answers it, and W then
  // picks the class.
  tp.Keys({"P"});
  tp.Type("just.txt\r");
  tp.Keys({"W"});
  EXPECT_FALSE(JustCommand(tp.program(), filter));
  // The first page holds PageSize + 1 stations; the file the same lines, trimmed.
  EXPECT_EQ(tp->stations.JustResume, 17);
  std::string file = tp.ReadFile("JUST.TXT");
  // Position 0 means the file starts with the first station, without a heading before it.
  EXPECT_EQ(file.find(core::RTrim(tp->core.Stations[1]) + "\r\n"), 0u);
  EXPECT_NE(file.find(core::RTrim(tp->core.Stations[17]) + "\r\n"), std::string::npos);
  EXPECT_EQ(file.find(core::RTrim(tp->core.Stations[18])), std::string::npos);
  EXPECT_EQ(tp.RowText(2).substr(2, 38), " JUST SELECTED STATIONS through page 2");

  // Continues from JustResume. WX17 ended the first page and is printed again at the top of this
  // one, so four rows reach WX20.
  tp->core.FileName = "O";
  ListJustSelected(tp.program(), filter);
  EXPECT_EQ(tp.RowText(6).substr(0, 5), "WX17 ");
  EXPECT_EQ(tp.RowText(9).substr(0, 5), "WX20 ");
  // Zero means that no stations are left for another page.
  EXPECT_EQ(tp->stations.JustResume, 0);
}

TEST_F(ListsTest, ListCursorPicksTheRowAndTurnsThePage) {
  for (int i = 1; i <= 20; ++i) AddWithSymbol("ST" + std::to_string(i), " !", '/', '-');
  ShowPositions(tp.program());
  auto& st = tp->stations;
  // The cursor starts on the first row, slot 0, so two steps down reach slot 2.
  ListCursorKey(tp.program(), core::scan::kDown);
  ListCursorKey(tp.program(), core::scan::kDown);
  EXPECT_EQ(ListIndexAtCursor(tp.program()), 2);
  ASSERT_TRUE(SelectCursorRow(tp.program()));
  EXPECT_EQ(tp->core.CurStation, 2);
  // The marker is drawn with exclusive-or at the left of the row, and taken away again.
  int marked_y = st.ListCursorY;
  EXPECT_EQ(tp.screen().PixelAt(0, marked_y), 14);
  ListCursorKey(tp.program(), core::scan::kUp);
  EXPECT_EQ(tp.screen().PixelAt(0, marked_y), 0);
  ListCursorKey(tp.program(), core::scan::kDown);
  // From slot 2, fourteen steps reach slot 16 on the last row. The fifteenth turns the page and
  // lands on the top row, which is slot 16 again because the pages overlap by one row.
  for (int i = 0; i < 15; ++i) ListCursorKey(tp.program(), core::scan::kDown);
  EXPECT_EQ(st.StationsTop, 16);
  EXPECT_EQ(ListIndexAtCursor(tp.program()), 16);
  // Going up from the top row turns back and puts the cursor on the bottom row, so the slot stays
  // 16.
  ListCursorKey(tp.program(), core::scan::kUp);
  EXPECT_EQ(st.StationsTop, 0);
  EXPECT_EQ(ListIndexAtCursor(tp.program()), 16);

  // A click puts the cursor on a row of the status page.
  tp->core.Heard[1] = PadTo("ST1       221200 text", 80);
  tp->core.HeardCount = 1;
  ShowStatus(tp.program());
  // The position is in pixels: 6 * 14 + 7 is the middle of screen row 7, the second row of the
  // list, which holds Heard[1].
  SetListCursor(tp.program(), 6 * 14 + 7);
  ASSERT_TRUE(SelectCursorRow(tp.program()));
  EXPECT_EQ(tp->core.CurHeard, 1);
  // The heard line leads to the station record with the same call.
  EXPECT_EQ(tp->core.CurStation, 1);
  // This is screen row 13, index 7 of the list, past the one heard line, so there is nothing to
  // select.
  SetListCursor(tp.program(), 12 * 14 + 7);
  EXPECT_FALSE(SelectCursorRow(tp.program()));
}

}  // namespace
}  // namespace stations
