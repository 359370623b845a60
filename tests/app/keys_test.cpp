/*
 * Drives the key handler as an operator would and checks the page, view, tables and screen rows
 * that result. Each test starts from a fresh program with the map on display, N0CALL in slot 0 and
 * a fixed time; Add puts further stations in slots from 1, and Press delivers one key together
 * with the answers its menus will ask for. Keys act on the state that earlier keys left behind, so
 * the order of presses within a test matters: a hooked station, the current page and the saved
 * views change what the same key does.
 */
#include "app/keys.h"

#include <gtest/gtest.h>

#include "core/files.h"
#include "core/platform.h"
#include "core/prompts.h"
#include "core/text.h"
#include "maps/maplist.h"
#include "platform/script.h"
#include "stations/pages.h"
#include "support/test_program.h"

namespace app {
namespace {

using namespace core;

// Builds an 80-column record: the call padded to nine, two flag characters, then time and
// position. Index 9 is therefore the first flag, the one the alarm tests look at for 'A', and
// index 10 the kind.
std::string Rec(const std::string& call, const std::string& flag_kind,
                const std::string& comment = "") {
  return PadTo(PadTo(call, 9) + flag_kind + "221200z3900.00N/07630.00W-" + comment, 80);
}

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp->core.ZuluStamp = "221200z";
    tp->core.Stations[0] = Rec("N0CALL", " @");
    tp->core.CurPage = " MP";
    maps::LoadMapList(tp.program());
    tp->maps.ViewLat = 38.98f, tp->maps.ViewLon = 76.49f, tp->maps.ViewRange = 16;
  }
  // Raises StationCount before storing, so the first station added lands in slot 1 and slot 0
  // keeps the N0CALL record.
  int Add(const std::string& record) {
    auto& s = tp->core;
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = record;
    return s.StationCount;
  }
  // One key as the main loop hands it over; the keys after it answer its menus and prompts.
  void Press(const std::string& name, const std::vector<std::string>& then = {}) {
    // The answers must be queued first, because HandleKey reads them before it returns. The name
    // must be one that KeyFromName knows, since its result is dereferenced at once.
    tp.Keys(then);
    tp->core.Key = *platform::KeyFromName(name);
    HandleKey(tp.program());
  }
  std::string HelpRow() { return RTrim(tp.RowText(tp->core.ScreenRows - 1, {.frame_colour = 12})); }
  vorntest::TestProgram tp;
};

TEST_F(KeysTest, LowerCaseKeysActAsCapitals) {
  struct Case {
    const char* key;
    const char* page;
  } cases[] = {{"p", "POS"}, {"h", "POH"}, {"a", "ALL"}, {"d", "DPOD"}, {"P", "POS"}};
  for (const auto& c : cases) {
    Press(c.key);
    EXPECT_EQ(tp->core.CurPage, std::string(c.page) == "DPOD" ? "POD" : c.page) << c.key;
    EXPECT_EQ(tp->stations.LastKey, UCase(c.key));
  }
  Press("v", {"d"});
  EXPECT_EQ(tp->core.CurPage, "VIEW");
  EXPECT_EQ(tp->stations.ViewMode, kOn);
  Press("l", {"s"});
  EXPECT_EQ(tp->core.CurPage, "LSL");
}

TEST_F(KeysTest, CWithAndWithoutAHookedStation) {
  int slot = Add(Rec("K1ABC", "A!"));
  auto& s = tp->core;
  // Nothing is hooked yet, so C opens a menu, and the 'A' flag of the station survives.
  Press("C", {"M"});  // CONTROLS Metric
  EXPECT_EQ(tp->maps.MetricUnits, kOn);
  EXPECT_EQ(s.Stations[slot][9], 'A');

  // With the station both hooked and in alarm, C clears the flag and the alarm, makes the station
  // current and releases the hook.
  s.HookedStation = slot;
  s.AlarmStation = slot;
  Press("c");
  EXPECT_EQ(s.Stations[slot][9], ' ');
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
  EXPECT_EQ(s.CurStation, slot);
  EXPECT_EQ(s.HookedStation, core::kNoSlot);
  EXPECT_EQ(tp.RowText(22).substr(0, 14), " Cursr@ K1ABC ");
}

TEST_F(KeysTest, DWithAndWithoutAHookedStation) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !"));
  int slot = Add(Rec("W3XYZ", " !"));
  s.CurPage = "POS";
  Press("D");
  EXPECT_EQ(s.CurPage, "POD");
  EXPECT_EQ(s.StationCount, 2);

  // Hooking turns D from a page key into a delete: slot 2 goes, K1ABC stays in slot 1 and the map
  // comes back.
  s.HookedStation = slot;
  Press("D");
  EXPECT_EQ(s.StationCount, 1);
  EXPECT_EQ(s.Stations[1].substr(0, 5), "K1ABC");
  EXPECT_EQ(s.HookedStation, core::kNoSlot);
  EXPECT_EQ(s.CurPage, " MP");
}

TEST_F(KeysTest, DigitsWithAndWithoutASavedView) {
  auto& s = tp->core;
  auto& m = tp->maps;
  s.CurPage = "POS";
  // Saved view 5 is still empty, so the page stays and the key is only noted in LastKey.
  Press("5");
  EXPECT_EQ(s.CurPage, "POS");
  EXPECT_EQ(tp->stations.LastKey, "5");

  tp->maps.SavedViews[5] = {39.5f, 77.25f, 0.5f};
  Press("5");
  EXPECT_EQ(s.CurPage, " MP");
  EXPECT_FLOAT_EQ(m.ViewLat, 39.5f);
  EXPECT_FLOAT_EQ(m.ViewLon, 77.25f);
  EXPECT_FLOAT_EQ(m.ViewRange, 1);  // a range below 1 becomes 1

  // 2, 4, 6 and 8 move the cursor as well, after the saved view (if any) is drawn.
  tp->maps.SavedViews[8] = {38.0f, 76.0f, 64};
  Press("8");
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  // One cursor step at range 64: 10000 / 64 = 156.25, and 20 / 156.25 = 0.128 degrees.
  const double step = 20 / (10000.0 / 64);
  EXPECT_NEAR(m.CursorLat, 38.0 + step, 1e-4);
  EXPECT_NEAR(m.CursorLon, 76.0, 1e-4);
  // Views 6, 2 and 4 are unset, so these keys only move the cursor; 2 and 4 undo what 8 and 6 did,
  // and the view itself stays at 38.
  Press("6");
  EXPECT_NEAR(m.CursorLon, 76.0 - step, 1e-4);  // east: west-positive longitude falls
  Press("2");
  Press("4");
  EXPECT_NEAR(m.CursorLat, 38.0, 1e-4);
  EXPECT_NEAR(m.CursorLon, 76.0, 1e-4);
  EXPECT_FLOAT_EQ(m.ViewLat, 38.0f);
  // ESC puts the cursor back on the centre of the view, compared here at float precision rather
  // than within 1e-4.
  Press("ESC");
  EXPECT_FLOAT_EQ(m.CursorLat, m.ViewLat);
}

TEST_F(KeysTest, ZoomKeysAndTheMapsMenu) {
  auto& m = tp->maps;
  maps::ChooseMap(tp.program());
  m.DetailRange = 16;
  // "]" halves the range, 16 to 8, and "[" doubles it, 8 to 16 to 32.
  Press("]");
  EXPECT_FLOAT_EQ(m.ViewRange, 8);
  EXPECT_FLOAT_EQ(m.DetailRange, 8);
  Press("[");
  Press("[");
  EXPECT_FLOAT_EQ(m.ViewRange, 32);
  // PgUp doubles around the cursor.
  Press("8");
  // The 8 key has moved the cursor off the centre of the view, so a PGUP that kept the old centre
  // would fail here.
  float cursor_lat = m.CursorLat;
  Press("PGUP");
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  EXPECT_FLOAT_EQ(m.ViewLat, cursor_lat);
  EXPECT_EQ(tp->core.CurPage, " MP");
  // MAPS Dn is the zoom key PgDn.
  Press("M", {"D"});
  EXPECT_FLOAT_EQ(m.ViewRange, 32);
  // MAPS Config Save keeps the view in saved view 7.
  Press("M", {"C", "S", "ENTER"});
  EXPECT_FLOAT_EQ(tp->maps.SavedViews[7].Range, 0);
  Press("M", {"C", "S", "7", "ENTER"});
  EXPECT_FLOAT_EQ(tp->maps.SavedViews[7].Range, 32);
  EXPECT_FLOAT_EQ(tp->maps.SavedViews[7].Lat, m.ViewLat);
}

TEST_F(KeysTest, GoToTheTrackedStationAndFitAllStations) {
  auto& s = tp->core;
  auto& m = tp->maps;
  Add(PadTo("K1ABC    T!221200z3930.00N/07700.00W>", 80));
  Add(PadTo("W3XYZ     !221200z3830.00N/07630.00W>", 80));
  s.CurPage = "POS";
  m.ViewRange = 8;
  // G picks K1ABC, the one with the "T" flag; 3930.00N is 39 + 30/60 = 39.5, and range 8 widens to
  // 32.
  Press("G");
  EXPECT_EQ(s.CurStation, 1);
  EXPECT_FLOAT_EQ(m.ViewLat, 39.5f);
  EXPECT_FLOAT_EQ(m.ViewLon, 77.0f);
  EXPECT_FLOAT_EQ(m.ViewRange, 32);
  EXPECT_EQ(s.CurPage, " MP");

  // Two degrees of latitude by one of longitude: range 64 around the middle.
  s.Stations[0] = PadTo("N0CALL    @221200z3730.00N/07600.00W-", 80);
  // Slot 0 counts in the fit: latitudes run from 37.5 to 39.5 and longitudes from 76 to 77, which
  // puts the middle at 38.5 and 76.5.
  Press("F9");
  EXPECT_FLOAT_EQ(m.ViewRange, 64);
  EXPECT_FLOAT_EQ(m.ViewLat, 38.5f);
  EXPECT_FLOAT_EQ(m.ViewLon, 76.5f);
}

TEST_F(KeysTest, InputMyGroupsAndRadar) {
  auto& c = tp->config;
  Press("I", {"M", "B", "w", "x", ",", "s", "k", "y", "ENTER"});
  EXPECT_EQ(c.BulletinGroups, "WX,SKY");
  Press("I", {"M", "M", "ENTER"});
  EXPECT_EQ(c.MsgGroups, "ALL, CQ, QST, DOS");  // an empty answer keeps the list
  // The station display keeps the range; the menu hands the entry to it.
  Press("I", {"M", "R", "1", "0", "ENTER", "r"});
  // Kept as the base of a ratio: 20 must give twice what 10 gave, whatever unit the range is
  // stored in.
  float ten = tp->maps.RadarRange;
  EXPECT_GT(ten, 0);
  EXPECT_EQ(tp->maps.RadarWatch, "S");
  Press("I", {"M", "R", "2", "0", "ENTER", "ENTER"});
  EXPECT_FLOAT_EQ(tp->maps.RadarRange, 2 * ten);
  EXPECT_EQ(tp->maps.RadarWatch, "N");
}

TEST_F(KeysTest, F7TogglesTheRowsWhereFortyThreeExist) {
  auto& s = tp->core;
  s.CurPage = "POS";
  s.MaxRows = 43;
  Press("F7");
  // 43 rows of 8 lines take 344 of the 350 lines; 25 rows of 14 fill them exactly.
  EXPECT_EQ(s.ScreenRows, 43);
  EXPECT_EQ(s.RowHeight, 8);
  EXPECT_EQ(core::PageSize(tp.program()), 34);
  // The page is laid out again: the footer is on the new bottom row.
  EXPECT_EQ(tp.RowText(43, {.frame_colour = 12}).substr(0, 34),
            " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  ");
  Press("F7");
  EXPECT_EQ(s.ScreenRows, 25);
  EXPECT_EQ(s.RowHeight, 14);

  // An adapter without 43 rows toggles between 25 and 25.
  s.MaxRows = 25;
  Press("F7");
  EXPECT_EQ(s.ScreenRows, 25);
  EXPECT_EQ(s.RowHeight, 14);
  // So does a 200-line screen, whatever the adapter says.
  tp.platform().SetMode(8);
  // VScale 4/7 is 200 lines over 350, and 25 rows of 8 lines fill the 200.
  s.ScreenMode = 8, s.VScale = 4.0 / 7.0, s.RowHeight = 8, s.MaxRows = 43;
  Press("F7");
  EXPECT_EQ(s.ScreenRows, 25);
  EXPECT_EQ(s.RowHeight, 8);
}

TEST_F(KeysTest, DozeAndWake) {
  auto& s = tp->core;
  Press("F10");
  EXPECT_TRUE(s.ScreenDozing);
  EXPECT_EQ(tp.platform().Mode(), 0);
  EXPECT_EQ(s.CurPage, "DOZ");
  EXPECT_EQ(RTrim(tp.RowText(2)),
            " SCREEN is DOZing... Hit SPACE-BAR for map or 'L,P,H,D,R,T' to restore");
  // Other keys leave it dozing.
  Press("A");
  EXPECT_TRUE(s.ScreenDozing);
  // P both wakes the screen and opens its own page, where the A before it did neither.
  Press("P");
  EXPECT_FALSE(s.ScreenDozing);
  EXPECT_EQ(tp.platform().Mode(), 9);
  EXPECT_EQ(s.CurPage, "POS");

  Press("F10");
  Press("SPACE");
  EXPECT_FALSE(s.ScreenDozing);
  EXPECT_EQ(s.CurPage, " MP");
  Press("F10");
  Press("F10");
  EXPECT_FALSE(s.ScreenDozing);
  EXPECT_EQ(s.CurPage, "LSL");
}

TEST_F(KeysTest, QueuedKeyGoesFirst) {
  auto& s = tp->core;
  s.QueuedKey = "P";
  // The queued P runs now and H takes its place in the queue; the next call, with no new key, runs
  // H and empties it.
  Press("H");
  EXPECT_EQ(s.CurPage, "POS");
  EXPECT_EQ(s.QueuedKey, "H");
  s.Key.clear();
  HandleKey(tp.program());
  EXPECT_EQ(s.CurPage, "POH");
  EXPECT_TRUE(s.QueuedKey.empty());
}

TEST_F(KeysTest, OperationsMenu) {
  auto& s = tp->core;
  int slot = Add(Rec("K1ABC", "A!"));
  s.AlarmStation = slot;
  Press("O", {"A"});
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
  EXPECT_EQ(s.Stations[slot][9], ' ');

  // Without a TNC the answer becomes the path, shown on the flags row.
  Press("O", {"E", "ENTER"});
  EXPECT_EQ(tp->config.DigiPath, " VIA WIDE");
  // A typed name replaces the WIDE that the empty answer gave; NONE further down clears the path.
  Press("O", {"U", "W", "I", "D", "E", "2", "ENTER"});
  EXPECT_EQ(tp->config.DigiPath, " VIA WIDE2");
  EXPECT_EQ(HelpRow().substr(51), "VIA WIDE2");
  Press("O", {"E", "N", "O", "N", "E", "ENTER"});
  EXPECT_EQ(tp->config.DigiPath, "");
  Press("O", {"P"});
  EXPECT_EQ(RTrim(tp.RowText(24, {.frame_colour = 14})), "Ping and Query moved to XMT Key menu");
  s.CurPage = "POS";
  // ENTER leaves the menu without a choice, and the page is still there with the N0CALL record on
  // row 6.
  Press("O", {"ENTER"});
  EXPECT_EQ(s.CurPage, "POS");
  EXPECT_EQ(tp.RowText(6), s.Stations[0]);
}

TEST_F(KeysTest, FileNewClearsAndOrderOrders) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !"));
  // Ten minutes later than the stamp of W3XYZ, so ordering must move K1ABC out of slot 1.
  s.Stations[1] = PadTo("K1ABC     !221210z3900.00N/07630.00W-", 80);
  Add(Rec("W3XYZ", " !"));
  Press("F", {"O"});
  EXPECT_EQ(s.Stations[1].substr(0, 5), "W3XYZ");
  Press("F", {"N"});
  EXPECT_EQ(s.StationCount, 0);
  EXPECT_EQ(s.CurPage, "LSL");
}

TEST_F(KeysTest, DosShellWithoutAShellSaysSo) {
  auto& s = tp->core;
  s.CurPage = "POS";
  Press("F", {"D"});
  EXPECT_EQ(tp.platform().Mode(), 9);
  EXPECT_EQ(s.CurPage, "POS");
  EXPECT_EQ(HelpRow(),
            " No command shell can be started here: run vorn from a terminal to use DOS.");
}

TEST_F(KeysTest, AltCClearsTheHeardDirectMarks) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !"));
  // The leading "*" is the mark; ALT-C puts a space in its place, so the rest of the path keeps
  // its columns.
  s.StationPaths[1] = PadTo("*K1ABC>APVORN:", 50);
  Press("ALT-C");
  EXPECT_EQ(s.StationPaths[1].substr(0, 7), " K1ABC>");
  EXPECT_EQ(s.CurPage, "POD");
}

TEST_F(KeysTest, ListPagesTurnWithTheArrowAndPageKeys) {
  // Forty stations at 16 to a page give tops of 0, 16 and 32; PGUP from the first page wraps to
  // the last.
  for (int i = 1; i <= 40; ++i) Add(Rec("ST" + std::to_string(i), " !"));
  auto& st = tp->stations;
  Press("P");
  Press("RIGHT");
  EXPECT_EQ(st.StationsTop, 16);
  Press("PGDN");
  EXPECT_EQ(st.StationsTop, 32);
  Press("LEFT");
  EXPECT_EQ(st.StationsTop, 16);
  Press("HOME");
  EXPECT_EQ(st.StationsTop, 0);
  Press("PGUP");
  EXPECT_EQ(st.StationsTop, 32);
  Press("DOWN");
  Press("ENTER");
  EXPECT_EQ(tp->core.CurStation, 33);
}

TEST_F(KeysTest, SetupSaveWritesTheConfiguration) {
  auto& c = tp->config;
  Press("ALT-S", {"O", "L"});
  EXPECT_EQ(c.OperatorLock, kOn);
  Press("ALT-S", {"S", "T", "S", "T", "ENTER"});
  EXPECT_EQ(c.ConfigName, "\\CFIGQEL.TST");
  std::vector<std::string> lines;
  ASSERT_EQ(tp->platform.Disk().ReadLines("CFIGQEL.TST", lines), FileStatus::Ok);
  // Index 26 counts from zero; the switch value kOn goes to the file as -1.
  EXPECT_EQ(lines[26].substr(0, 3), "-1,");  // OperatorLock leads line 27
  Press("F", {"P", "M"});
  EXPECT_EQ(c.PrintOptions, 2);
}

TEST_F(KeysTest, HelpKeysOpenTheHelpMenu) {
  auto& s = tp->core;
  Press("F1", {"H", "Q"});
  EXPECT_EQ(s.CurPage, "HELP");
  Press("?", {"D", "Q"});
  EXPECT_EQ(s.CurPage, "VIA");
  // HELP Maps goes on to the CD map; the shipped list has none, which F1 on the page repeats.
  Press("?", {"M"});
  EXPECT_EQ(HelpRow(), " CD.MAP is not in the map list.");
  EXPECT_EQ(s.CurPage, "CD");
  Press("F1");
  EXPECT_EQ(HelpRow(), " CD.MAP is not in the map list.");
}

TEST_F(KeysTest, F6TogglesQrtOnTheControlFlagsRow) {
  tp->config.TncEnabled = kOn;
  Press("F6");
  EXPECT_EQ(tp->core.QrtMode, kOn);
  EXPECT_EQ(HelpRow().substr(0, 11), " XMT | QRT ");
  Press("F6");
  EXPECT_EQ(tp->core.QrtMode, kOff);
  EXPECT_EQ(HelpRow().substr(0, 11), " XMT | log ");
}

TEST_F(KeysTest, MessageKeysAndPagesAct) {
  auto& s = tp->core;
  auto& c = tp->config;
  struct Case {
    const char* key;
    const char* page;
  } pages[] = {{"B", "BLTN"}, {"T", "TRAF"}, {"ALT-T", "TLM"}, {"R", "READ"}};
  for (const auto& page : pages) {
    Press(page.key);
    EXPECT_EQ(s.CurPage, page.page) << page.key;
  }
  Press("L", {"T"});
  EXPECT_EQ(s.CurPage, "TLM");

  // The addressee is typed up to the first ENTER and the text up to the second; the stored line
  // pads the call to nine and numbers messages from 0.
  Press("S", {"Q", "3", "E", "A", "S", "ENTER", "h", "i", "ENTER"});
  ASSERT_EQ(c.OutCount, 1);
  EXPECT_EQ(c.OutLines[1], "To Q3EAS    :hi    {0");
  // F2 answers the sender of the newest received message without asking for it.
  c.InCount = 1;
  c.InMessages[1] = "Q3ANN    :Welcome{21";
  Press("F2", {"t", "n", "x", "ENTER"});
  ASSERT_EQ(c.OutCount, 2);
  EXPECT_EQ(c.OutLines[2], "To Q3ANN    :tnx    {1");
  Press("E", {"1", "ENTER"});
  ASSERT_EQ(c.OutCount, 1);
  EXPECT_EQ(c.OutLines[1].substr(0, 12), "To Q3ANN    ");
  Press("K");
  EXPECT_EQ(c.InCount, 0);

  tp->stations.BulletinCount = 1;
  tp->stations.BulletinLines[1] = "Q3EOC> BLN1 :ARES net";
  Press("B");
  Press("ALT-E");
  EXPECT_EQ(tp->stations.BulletinCount, 0);
}

TEST_F(KeysTest, WOpensTheWxMenu) {
  Press("W", {"M"});
  EXPECT_EQ(tp->maps.MetricUnits, kOn);
  Press("W", {"L"});
  EXPECT_EQ(tp->config.WxLog, kOn);
}

}  // namespace
}  // namespace app
