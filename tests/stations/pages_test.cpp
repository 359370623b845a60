/*
 * Draws the list pages on a simulated screen and reads back their text, colours and, at the end,
 * whole images. One fixture writes station records straight into the tables; the other feeds
 * monitor lines through the decoder, so the same pages are also checked on records the program
 * built itself. On a first page the list starts in screen row 6, so slot i of the station table is
 * expected in row 6 + i unless the page filters its lines. The pages take their content, stamps
 * and settings from shared state, which has to be set before the page is drawn.
 */
#include "stations/pages.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "core/clock_stamps.h"
#include "core/console.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/packet.h"
#include "stations/just.h"
#include "stations/station_fixture.h"
#include "support/golden.h"
#include "support/test_program.h"

namespace stations {
namespace {

using core::PadTo;

class PagesTest : public StationFixture {
 protected:
  PagesTest() : StationFixture("Home station") {}
  // The foreground colour of the first inked cell of a row.
  int InkOfRow(int row) {
    // Goes column by column from the left, so the leftmost inked pixel decides, whatever its
    // height in the cell. Colour 0 is the background, and a row without ink gives 0.
    auto& screen = tp.screen();
    int h = tp->core.RowHeight;
    for (int x = 0; x < 640; ++x)
      for (int y = (row - 1) * h; y < row * h; ++y)
        if (int c = screen.PixelAt(x, y); c > 0) return c;
    return 0;
  }
};

TEST_F(PagesTest, RowColourByKindFlagAndMicECode) {
  struct Case {
    std::string flag_kind, comment;
    int colour;
  } cases[] = {
      {" @", "", 15},
      {" =", "", 15},
      {" *", "", 13},
      {" [", "", 7},
      {" /", "", 7},
      {" !", "", 7},
      {" _", "", 1},
      {" +", "", 14},
      {" >", "", 11},
      {" -", "", 8},
      {" ]", "", 12},
      {"A@", "", 12},
      // Columns 51-54 carry a Mic-E message code from column 38 + 13.
      {" !", "1234567890123/M7/", 12},
      {" !", "1234567890123/M6/", 4},
      {" !", "1234567890123/M5/", 14},
      {" !", "1234567890123/M4/", 6},
      {"A!", "1234567890123/M6/", 12},
  };
  // The A mark outranks both the kind and the message code: "A@" is 12 instead of 15, and "A!"
  // with /M6/ is 12 where the same code without the mark gives 4.
  for (const auto& c : cases) {
    std::string record = Rec("K1ABC", c.flag_kind, "221200z", "3900.00N/07630.00W>", c.comment);
    EXPECT_EQ(RowColour(record), c.colour) << c.flag_kind << " " << c.comment;
  }
}

TEST_F(PagesTest, PrintListRowTakesTheMarkColourOfLongLinesOnly) {
  struct Case {
    std::string line;
    int colour;
  } cases[] = {
      {Rec("K1ABC", "T!", "221200z", "3900.00N/07630.00W>"), 11},
      {Rec("K1ABC", "A!", "221200z", "3900.00N/07630.00W>"), 12},
      {Rec("K1ABC", "S!", "221200z", "3900.00N/07630.00W>"), 13},
      {Rec("K1ABC", "R!", "221200z", "3900.00N/07630.00W>"), 14},
      {Rec("K1ABC", " !", "221200z", "3900.00N/07630.00W>"), 7},
      {"K1ABC    T! short line", 7},
  };
  for (const auto& c : cases) {
    // PrintListRow prints at the cursor, so row 6 is set again before each case.
    core::Locate(tp.program(), 6, 1);
    // The 7 is the colour for lines without a mark; T, A, S and R replace it with 11 to 14. The
    // short line has a T in the mark column too but keeps 7.
    PrintListRow(tp.program(), c.line, 7);
    EXPECT_EQ(InkOfRow(6), c.colour) << c.line;
    // The row colour must not leak into later text, so the text colour has to be 15 again
    // afterwards.
    EXPECT_EQ(tp->core.TextColour, 15);
  }
  // Two-colour screens print without colour.
  tp->core.ScreenMode = 2;
  // In this mode the T mark is ignored and the row comes out in the current text colour. Row 7 is
  // used because row 6 still holds ink from the cases above.
  tp->core.TextColour = 15;
  core::Locate(tp.program(), 7, 1);
  PrintListRow(tp.program(), Rec("K1ABC", "T!", "221200z", "3900.00N/07630.00W>"), 7);
  EXPECT_EQ(InkOfRow(7), 15);
}

TEST_F(PagesTest, PositionsPageWithOnlyTheOwnStation) {
  ShowPositions(tp.program());
  EXPECT_EQ(tp->core.CurPage, "POS");
  EXPECT_EQ(tp.RowText(2).substr(2, 40), " POSITIONS  (80 yard Pos filter is on)  ");
  EXPECT_EQ(tp.RowText(2).substr(51, 27), "Use J cmd for symbol groups");
  EXPECT_EQ(core::RTrim(tp.RowText(4)), "CALL/NAME @221200z  LAT      LONG    CSE SPD Comments");
  // No page counter while the list fits on one page.
  EXPECT_EQ(tp.RowText(5),
            "--------- -------z--------T---------$--- --- -----------------------------------");
  // The row is the 80-column record itself, printed unchanged, so the column heading above has to
  // line up with the record layout.
  EXPECT_EQ(tp.RowText(6), tp->core.Stations[0]);
  EXPECT_EQ(InkOfRow(6), 15);
  EXPECT_EQ(tp.RowText(7), std::string(80, ' '));
  // The boxed rows are read with the colour of their frame, since the frame runs through the
  // character cells.
  EXPECT_EQ(tp.RowText(23, {.frame_colour = 11}).substr(0, 79),
            " =@ VORN,  /! TNC's,  *+ OBJ's,  -_ Killd,  R Radar, S Spcl, A Alarm,  T Track ");
  EXPECT_EQ(tp.RowText(24, {.frame_colour = 11}).substr(64, 14), " Track Mem 0% ");
  // Row 24 holds two boxes in different frame colours, 11 at the right and 3 at the left, so it is
  // read twice.
  EXPECT_EQ(tp.RowText(24, {.frame_colour = 3}).substr(0, 50),
            " Move cursor down and hit ENTER for more options. ");
  EXPECT_EQ(tp.RowText(25, {.frame_colour = 12}),
            " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  | MENUS: Cntrls File Input Map Ops WX @Setup  ");
}

TEST_F(PagesTest, PositionsRowsInTheirColours) {
  Add(Rec("W3OBJ", " *", "221150z", "3901.00N/07631.00W;", "an object"));
  Add(Rec("K1TRK", "T!", "221151z", "3902.00N/07632.00W>", "tracked"));
  Add(Rec("KILLD", " -", "221152z", "3903.00N/07633.00W/"));
  ShowPositions(tp.program());
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(tp.RowText(6 + i), tp->core.Stations[i]) << i;
  EXPECT_EQ(InkOfRow(7), 13);
  // The T mark decides here: the kind '!' by itself would give 7.
  EXPECT_EQ(InkOfRow(8), 11);
  EXPECT_EQ(InkOfRow(9), 8);
  EXPECT_EQ(tp.RowText(10), std::string(80, ' '));
}

TEST_F(PagesTest, PagingShowsPageSizePlusOneRowsAndWraps) {
  // With the own station in slot 0 these make 41 rows, slots 0 to 40. A page turn moves by 16, so
  // the pages start at 0, 16 and 32, which gives the "1 of 3" below.
  for (int i = 1; i <= 40; ++i)
    Add(Rec("ST" + std::to_string(i), " !", "221200z", "3900.00N/07630.00W-"));
  auto& st = tp->stations;
  ShowPositions(tp.program());
  EXPECT_EQ(tp.RowText(5).substr(69, 9), "Pg 1 of 3");
  EXPECT_EQ(tp.RowText(6).substr(0, 9), "N0CALL   ");
  EXPECT_EQ(tp.RowText(22).substr(0, 9), "ST16     ");  // rows 0..16: PageSize + 1
  // Row 23 belongs to the legend below the list, so an eighteenth station must not spill into it.
  EXPECT_NE(tp.RowText(23).substr(0, 4), "ST17");

  ScrollPage(tp.program(), 1);
  EXPECT_EQ(st.StationsTop, 16);
  EXPECT_EQ(tp.RowText(5).substr(69, 8), "Pg 2 of ");
  EXPECT_EQ(tp.RowText(6).substr(0, 9), "ST16     ");  // the last row of the page before
  ScrollPage(tp.program(), 1);
  EXPECT_EQ(tp.RowText(6).substr(0, 9), "ST32     ");
  // The last page runs from slot 32 to slot 40, nine rows, which ends in row 14.
  EXPECT_EQ(tp.RowText(14).substr(0, 9), "ST40     ");
  EXPECT_EQ(tp.RowText(15), std::string(80, ' '));
  ScrollPage(tp.program(), 1);  // past the end: back to the first page
  EXPECT_EQ(st.StationsTop, 0);
  ScrollPage(tp.program(), -1);  // before the first: the last page
  EXPECT_EQ(st.StationsTop, 32);
  // Scrolling back has left the top at 32, so this shows that PageHome really resets it.
  PageHome(tp.program());
  EXPECT_EQ(st.StationsTop, 0);
}

TEST_F(PagesTest, HeardPageCells) {
  auto& s = tp->core;
  // A count is stored as one character, 32 + n, so 0 is a blank and the padding to 23 hours reads
  // as zeros. For example 5 becomes '%'.
  auto cells = [](std::initializer_list<int> counts) {
    std::string line;
    for (int n : counts) line += static_cast<char>(32 + n);
    return PadTo(line, 23);
  };
  // Slot 0 holds the hours for the heading line instead of counts. Hour 0 is printed as a dot,
  // just like a count of 0.
  s.StationHourly[0] = cells({12, 11, 10, 0, 23});
  s.StationHourly[core::kQuerySlot] = cells({2});
  Add(Rec("K1ABC", "T!", "221200z", "3900.00N/07630.00W-"));
  s.StationHourly[1] = cells({5, 0, 95, 12});
  // Character 167 would be a count of 135; the page shows 95 for it, the same as for a cell that
  // holds 95.
  s.StationHourly[1][4] = static_cast<char>(127 + 40);  // beyond the counter's range
  s.IdsThisHour = 3;
  ShowHeard(tp.program());
  EXPECT_EQ(s.CurPage, "POH");
  EXPECT_EQ(tp.RowText(2).substr(2, 41), " HEARD @221200z (per hr for last 23 hrs) ");
  EXPECT_EQ(tp.RowText(2).substr(59, 17), " Use F1 for HELP ");
  EXPECT_EQ(tp.RowText(4).substr(0, 25), "Time(Hrs) 12 11 10  . 23 ");
  EXPECT_EQ(tp.RowText(6).substr(0, 16), "QUERIES    2  . ");
  // The query line takes the place of slot 0 in row 6, so slot 1 still falls in row 7. The
  // station's mark is printed between the call and the counts.
  EXPECT_EQ(tp.RowText(7).substr(0, 25), "K1ABC    T 5  . 95 12 95 ");
  EXPECT_EQ(tp.RowText(23).substr(60, 19), "ID's this Hour: 3  ");

  // From a later first row the query line is not shown.
  for (int i = 2; i <= 20; ++i)
    Add(Rec("ST" + std::to_string(i), " !", "221200z", "3900.00N/07630.00W-"));
  // The top is set by hand to stand for a later page; row 6 must then be slot 16 and not the query
  // line.
  tp->stations.StationsTop = 16;
  ShowHeard(tp.program());
  EXPECT_EQ(tp.RowText(6).substr(0, 9), "ST16     ");
}

TEST_F(PagesTest, StatusAndLogPages) {
  auto& s = tp->core;
  s.Heard[0] = PadTo("N0CALL    221200 >221200zOn the air", 80);
  s.Heard[1] = PadTo("K1ABC     221155 Net tonight", 80);
  s.HeardCount = 1;
  ShowStatus(tp.program());
  EXPECT_EQ(s.CurPage, "LSL");
  EXPECT_EQ(tp.RowText(2).substr(2, 34), " STATUS PACKETS from each station ");
  EXPECT_EQ(core::RTrim(tp.RowText(4)), "CALL/NAME RECVED @221200zSTATUS TEXT");
  // Index 0 is the own station's status and is listed first, as in the station list.
  EXPECT_EQ(tp.RowText(6), s.Heard[0]);
  EXPECT_EQ(tp.RowText(7), s.Heard[1]);
  EXPECT_EQ(tp.RowText(8), std::string(80, ' '));

  // Unlike the heard lines, which have one place for a station, the log can hold several lines of
  // the same call, as K1ABC has here.
  s.StatusLines[1] = PadTo("K1ABC     221150 Net tonight", 80);
  s.StatusLines[2] = PadTo("W3XYZ     221151 Mobile", 80);
  s.StatusLines[3] = PadTo("K1ABC     221152 Net at 8", 80);
  s.StatusCount = 3;
  ShowLog(tp.program());
  EXPECT_EQ(s.CurPage, "ALL");
  EXPECT_EQ(tp.RowText(4).substr(32, 47), "[ LOG is off.  This will NOT be saved to disk ]");
  EXPECT_EQ(tp.RowText(7), s.StatusLines[1]);
  EXPECT_EQ(tp.RowText(9), s.StatusLines[3]);

  // With a hooked station only its lines are listed.
  Add(Rec("K1ABC", " !", "221200z", "3900.00N/07630.00W-"));
  // The hook is a slot number, so the station has to be in the table before its call can be
  // matched against the log.
  s.HookedStation = 1;
  ShowLog(tp.program());
  EXPECT_EQ(tp.RowText(2).substr(20, 31), "ONLY FROM THE STATION K1ABC    ");
  EXPECT_EQ(tp.RowText(6), s.StatusLines[1]);
  EXPECT_EQ(tp.RowText(7), s.StatusLines[3]);
  EXPECT_EQ(tp.RowText(8), std::string(80, ' '));
}

TEST_F(PagesTest, DigiPathPageListsSearchesAndMarksTheLimit) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !", "221200z", "3900.00N/07630.00W-"));
  Add(Rec("W3XYZ", " !", "221200z", "3900.00N/07630.00W-"));
  Add(Rec("N3NEW", " !", "221200z", "3900.00N/07630.00W-"));
  // N3NEW in slot 3 gets no path, for the empty row checked below.
  s.StationPaths[1] = PadTo("*K1ABC>APVORN,WIDE2-2:", 50);
  s.StationPaths[2] = PadTo(" W3XYZ>APVORN,K3DIG*,WIDE1:", 50);
  s.DigiLimit = 30;
  // An empty search text lists the whole table, including the stations without a path.
  ShowDigiPaths(tp.program(), "");
  EXPECT_EQ(s.CurPage, "POD");
  EXPECT_EQ(tp.RowText(4).substr(0, 42), "*FROM     >TO..,DIGI-1,DIGI-2,DIGI-3*....:");
  // Row 6 is the own station, which has no path; the limit marker sits on it.
  EXPECT_EQ(tp.RowText(6).substr(47, 22), " <= CNTRL-FLTR-LMIT 30");
  // The call is padded to nine columns before the '>', so the paths start in the same column
  // whatever the length of the call.
  EXPECT_EQ(tp.RowText(7).substr(0, 32), "*K1ABC    >APVORN,WIDE2-2:      ");
  EXPECT_EQ(tp.RowText(8).substr(0, 32), " W3XYZ    >APVORN,K3DIG*,WIDE1: ");
  // No path: an empty row, crossed by the limit line at column 48.
  EXPECT_EQ(tp.RowText(9, {.frame_colour = 10}), std::string(80, ' '));

  // A search keeps the rows whose path contains the text and closes the gaps, so W3XYZ moves up
  // from row 8 to row 6.
  ShowDigiPaths(tp.program(), "K3DIG");
  EXPECT_EQ(tp.RowText(6).substr(0, 31), " W3XYZ    >APVORN,K3DIG*,WIDE1:");
  // Ten columns are enough to show there is no call; further right the limit line may cross the
  // row.
  EXPECT_EQ(tp.RowText(7).substr(0, 10), std::string(10, ' '));
}

TEST_F(PagesTest, ViewBufferStartsAtTheOldestLine) {
  auto& s = tp->core;
  for (int i = 0; i < core::kRawLines; ++i) s.RawLines[i] = "LINE" + std::to_string(i);
  // The lines form a ring, and the index points at the oldest one. Row 1 shows LINE5, row 8
  // LINE12, and after the end of the ring row 9 goes on with LINE0.
  s.RawLineIndex = 5;
  // The key read while the buffer is shown decides the mode left behind: D leaves it on, ENTER
  // below turns it off.
  tp.Keys({"D"});
  ShowViewBuffer(tp.program());
  EXPECT_EQ(s.CurPage, "VIEW");
  EXPECT_EQ(tp->stations.ViewMode, core::kOn);
  EXPECT_EQ(core::RTrim(tp.RowText(1)), " LINE5");
  EXPECT_EQ(core::RTrim(tp.RowText(8)), " LINE12");
  EXPECT_EQ(core::RTrim(tp.RowText(9)), " LINE0");
  EXPECT_EQ(core::RTrim(tp.RowText(24)), " *** LAST 12 packets in VIEW BUFFER:");
  tp.Keys({"ENTER"});
  ShowViewBuffer(tp.program());
  EXPECT_EQ(tp->stations.ViewMode, core::kOff);
}

TEST_F(PagesTest, LivePacketRow) {
  auto& s = tp->core;
  s.CurPage = " MP";
  ShowLivePacket(tp.program(), std::string(100, 'x'), 6);
  // Five blanks, 74 characters of the packet and a closing blank fill the 80 columns exactly; the
  // rest of the packet is cut off.
  EXPECT_EQ(tp.RowText(25), "     " + std::string(74, 'x') + " ");
  s.JunkFilter = core::kOn;
  // The hex escape ends at the j, which is no hex digit. A text starting with a to f would be
  // swallowed into the character code.
  ShowLivePacket(tp.program(), "K1ABC>APVORN:\x01junk", 6);
  EXPECT_EQ(core::RTrim(tp.RowText(25)), "     Embedded Ctrl-Chars.  Packet not displayed");
  // A hooked station owns the bottom row.
  s.HookedStation = 0;
  ShowLivePacket(tp.program(), "K1ABC>APVORN:hello", 6);
  EXPECT_EQ(core::RTrim(tp.RowText(25)), "     Embedded Ctrl-Chars.  Packet not displayed");
}

TEST_F(PagesTest, RefreshListRowReprintsTheRowOrShowsTheHelpRow) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !", "221200z", "3900.00N/07630.00W-"));
  ShowPositions(tp.program());
  std::string changed = Rec("K1ABC", " !", "221210z", "3901.00N/07631.00W-", "moved");
  // Both the table and CurStation are updated first, as the row is worked out from the slot and
  // the top of the page: slot 1 with top 0 is row 7.
  s.Stations[1] = changed;
  s.CurStation = 1;
  RefreshListRow(tp.program(), changed, " Pos", tp->stations.StationsTop);
  EXPECT_EQ(tp.RowText(7), changed);
  // The reprinted row stands out in 11, where an unmarked '!' record is normally 7.
  EXPECT_EQ(InkOfRow(7), 11);

  s.CurPage = " MP";
  RefreshListRow(tp.program(), changed, " Pos", 0);
  // Away from the list the record goes into a box in row 24. The label and colon take five
  // columns, so 74 characters of the record are left before the closing blank.
  EXPECT_EQ(tp.RowText(24, {.frame_colour = 11}), PadTo(" Pos:" + changed.substr(0, 74), 80));
}

TEST_F(PagesTest, ShowStationShowsTheHookedStation) {
  auto& s = tp->core;
  Add(Rec("K1ABC", " !", "221200z", "3900.00N/07630.00W-", "hello"));
  s.HookedStation = 1;
  ShowStation(tp.program(), 1);
  EXPECT_EQ(tp.RowText(22).substr(0, 14), " Hooked K1ABC ");
  EXPECT_EQ(tp.RowText(23).substr(0, 30), " Pos: !221200z3900.00N/07630.0");
  EXPECT_EQ(tp.RowText(25, {.frame_colour = 14}).substr(0, 18), " HOOKED:  All-bcns");
  // The same station is shown without a hook: the label changes to the cursor's, and the row of
  // hook commands at the bottom must be gone.
  s.HookedStation = core::kNoSlot;
  ShowStation(tp.program(), 1);
  EXPECT_EQ(tp.RowText(22).substr(0, 14), " Cursr@ K1ABC ");
  EXPECT_EQ(tp.RowText(25), std::string(80, ' '));
}

// The pages on a table filled the way the station fills it: monitor lines through decoding.
class DecodedPagesTest : public ::testing::Test {
 protected:
  DecodedPagesTest() : tp(true, At1812()) {}
  // A fixed start time makes the stamps in the expected rows predictable: 18:12 gives 221812z.
  static platform::DateTime At1812() {
    platform::DateTime start;
    start.hour = 18, start.minute = 12;
    return start;
  }
  void SetUp() override {
    // The stamps have to be set before the first line is decoded, because packets without a time
    // of their own are recorded with the current one.
    core::ClockStamps(tp.program());
    // No packet creates the own station, so slot 0 is filled by hand.
    tp->core.Stations[0] = Rec("N0CALL", " @", "221812z", "3858.80N/07629.40W-", "Home");
    // The lines differ in kind so that they end up on different pages: Q3ANN sends a position and
    // a status, SHELTER1 is an object listed under its own name, and the last two are a DX spot
    // and a query.
    const char* lines[] = {
        "Q3KENT>APVORN,WIDE2-1:!3858.44N/07618.90W#PHG5360/Kent Island digipeater",
        "Q3ANN>APVORN,Q3KENT*,WIDE2-1:=3858.70N/07629.53W-Annapolis, Bay net control",
        "Q3ANN>APVORN,Q3KENT*,WIDE2-1:>Bay net tonight 2000 on 146.52 simplex",
        "Q3MOB-9>APVORN,WIDE1-1,WIDE2-1:!3859.43N/07632.88W>270/045/A=000082 US-50 westbound",
        "Q3EOC>APVORN,Q3BALT*,WIDE2-1:;SHELTER1 *221200z3859.70N/07633.36WhShelter open",
        "Q3VAN-9>S8UY1P,Q3KENT*,WIDE2-1:`h7(p0{>/Headed for the bridge",
        "Q3DXC>APVORN,WIDE2-1:DX de Q3DXC:  14025.0  QX9ZZ        CW up 1, big signal",
        "Q3NEW>APVORN,WIDE2-2:?VORN?",
    };
    for (const char* line : lines) {
      // The plot requests a packet leaves behind are run before the next packet is decoded.
      decode::DecodePacket(tp.program(), line);
      decode::RunPlotRequests(tp.program());
    }
  }
  // FindStation leaves its result in CurStation. Looking the slot up spares the tests from
  // assuming the order in which the decoder fills the table, but it also moves CurStation.
  int Slot(const std::string& call) {
    core::FindStation(tp.program(), call);
    return tp->core.CurStation;
  }
  int InkOfRow(int row) {
    for (int x = 0; x < 640; ++x)
      for (int y = (row - 1) * 14; y < row * 14; ++y)
        if (int c = tp.screen().PixelAt(x, y); c > 0) return c;
    return 0;
  }
  vorntest::TestProgram tp;
};

TEST_F(DecodedPagesTest, PositionsPage) {
  auto& s = tp->core;
  ShowPositions(tp.program());
  EXPECT_EQ(core::RTrim(tp.RowText(4)), "CALL/NAME @221812z  LAT      LONG    CSE SPD Comments");
  int ann = Slot("Q3ANN"), kent = Slot("Q3KENT"), shelter = Slot("SHELTER1");
  // The rows below are worked out from this slot; 0 would point at the own station.
  ASSERT_GT(ann, 0);
  EXPECT_EQ(tp.RowText(6 + ann),
            PadTo("Q3ANN     =221812z3858.70N/07629.53W-Annapolis, Bay net control", 80));
  EXPECT_EQ(tp.RowText(6 + kent),
            PadTo("Q3KENT    !221812z3858.44N/07618.90W#PHG5360/Kent Island digipeater", 80));
  // The object keeps the time it was sent with, 221200z, while the undated packets above carry the
  // program's 221812z.
  EXPECT_EQ(tp.RowText(6 + shelter).substr(0, 50),
            "SHELTER1  *221200z3859.70N/07633.36WhShelter open ");
  // The whole list fits on one page, so slot and row go in step and the row after the last slot
  // has to be blank.
  for (int i = 0; i <= s.StationCount; ++i) EXPECT_EQ(tp.RowText(6 + i), s.Stations[i]) << i;
  EXPECT_EQ(tp.RowText(7 + s.StationCount), std::string(80, ' '));
  EXPECT_EQ(InkOfRow(6 + ann), 15);
  EXPECT_EQ(InkOfRow(6 + kent), 7);
  EXPECT_EQ(InkOfRow(6 + shelter), 13);
}

TEST_F(DecodedPagesTest, HeardStatusLogDigiAndDxPages) {
  auto& s = tp->core;
  ShowHeard(tp.program());
  EXPECT_EQ(tp.RowText(6).substr(0, 16), "QUERIES    1  . ");
  int ann = Slot("Q3ANN");
  // The position and the status packet both count, which makes two in the current hour.
  EXPECT_EQ(tp.RowText(6 + ann).substr(0, 16), "Q3ANN      2  . ");

  ShowStatus(tp.program());
  // Only the status text is kept here, after the call and the time; Q3ANN's position does not
  // appear in this row.
  EXPECT_EQ(core::RTrim(tp.RowText(7)), "Q3ANN     221812 >Bay net tonight 2000 on 146.52 simplex");
  EXPECT_EQ(tp.RowText(6 + s.HeardCount + 1), std::string(80, ' '));

  ShowLog(tp.program());
  EXPECT_EQ(core::RTrim(tp.RowText(7)), "Q3ANN     221812 >Bay net tonight 2000 on 146.52 simplex");

  // The limit marker sits at the right, out of the way of the paths.
  s.DigiLimit = 60;
  ShowDigiPaths(tp.program(), "");
  EXPECT_EQ(tp.RowText(6 + Slot("Q3KENT")).substr(0, 40), PadTo("*Q3KENT   >APVORN,WIDE2-1:", 40));
  // The star in the first column marks Q3KENT, whose path shows no used digipeater. Q3ANN came
  // through Q3KENT* and has a blank there.
  EXPECT_EQ(tp.RowText(6 + ann).substr(0, 40), PadTo(" Q3ANN    >APVORN,Q3KENT*,WIDE2-1:", 40));
  // With the star in the search text only stations relayed by Q3KENT match, so Q3KENT's own row is
  // left out.
  ShowDigiPaths(tp.program(), "Q3KENT*");
  EXPECT_EQ(tp.RowText(6).substr(0, 40), PadTo(" Q3ANN    >APVORN,Q3KENT*,WIDE2-1:", 40));
  EXPECT_EQ(tp.RowText(7).substr(0, 40), PadTo(" Q3VAN-9  >S8UY1P,Q3KENT*,WIDE2-1:", 40));
  EXPECT_EQ(tp.RowText(8).substr(0, 40), std::string(40, ' '));

  ShowDxSpots(tp.program());
  EXPECT_EQ(s.CurPage, "DXlst");
  EXPECT_EQ(tp.RowText(2, {.frame_colour = 9}).substr(2, 29), " VORN Resources  or  DX spots");
  // Slot 0 is still empty; the first spot went into slot 1.
  EXPECT_EQ(core::RTrim(tp.RowText(4)), "");
  // The spot is listed without its "DX de" words, starting at the call of the sender.
  EXPECT_EQ(core::RTrim(tp.RowText(5)), "   Q3DXC:  14025.0  QX9ZZ        CW up 1, big signal");
}

// A station table of every kind and mark, for the page images.
void FillMixedTable(Program& p) {
  auto& s = p.core;
  // Fixed stamps and counts keep the page headings the same from run to run, which an image
  // comparison needs.
  s.ZuluStamp = "221815z";
  s.IdsThisHour = 2;
  // The column after the nine for the call holds the mark (blank, T, A, S or R), the next one the
  // kind; together the rows bring up the different row colours.
  const char* records[] = {
      "Q3ANN     =221812z3858.70N/07629.53W-Annapolis, Bay net control",
      "Q3KENT    !221803z3858.44N/07618.90W#PHG5360/Kent Island digipeater",
      "Q3WXB     !221810z3856.57N/07643.81W_225/005g012t045r000p003P001h67b10154",
      "Q3VAN-9  T`221814z3859.12N/07627.70W>082/035/M6/ Headed for the bridge",
      "RACE-1    *221805z3857.00N/07628.90W;Regatta start line",
      "N0CALL-1  +221800z3858.10N/07630.20W/Own object",
      "GONE      _221700z3855.00N/07625.00W;killed object",
      "Q3BOAT   A[221811z3853.30N/07624.10Ws120/006Emergency",
      "Q3SPC    S!221809z3902.10N/07631.00W-Special destination",
      "Q3RDR    R/221808z3900.50N/07633.40W>Radar watch",
      "TRACK-1   >221807z3901.00N/07628.00W/On the river track",
      "Q3OLD     -221600z3850.00N/07620.00W-Old station",
  };
  // The count goes up before the record is stored, so slot 0 keeps the own station that the
  // fixture put there.
  for (const char* r : records) {
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = PadTo(r, 80);
  }
  // Hour labels for the last 23 hours from 18 local back, and some counts.
  std::string labels;
  // Adding 24 before the remainder keeps the hour from going negative: i = 18 gives hour 0, i = 19
  // gives 23, and the last, i = 22, gives 20.
  for (int i = 0; i < 23; ++i) labels += static_cast<char>(32 + (18 - i + 24) % 24);
  s.StationHourly[0] = labels;
  // The three characters are the counts 2, 0 and 1; the padding makes the other hours 0.
  s.StationHourly[core::kQuerySlot] = PadTo(std::string("\x22\x20\x21"), 23);
  for (int i = 1; i <= s.StationCount; ++i) {
    std::string cells;
    // Every fourth hour is divided by 1 and so comes out as 0, which puts dots among the counts;
    // the others range from 0 to 12. Slot 1 at h = 1 gives (7 + 3) % 13 = 10.
    for (int h = 0; h < 23; ++h)
      cells += static_cast<char>(32 + (i * 7 + h * 3) % (h % 4 == 0 ? 1 : 13));
    s.StationHourly[static_cast<size_t>(i)] = cells;
  }
  s.StationHourly[4][0] = static_cast<char>(127);  // a full hour: 95
}

// The table must be filled before the page is drawn. A deliberate change to the layout, the
// colours or the sample records needs a new reference image.
TEST_F(PagesTest, PositionsPageImage) {
  FillMixedTable(tp.program());
  ShowPositions(tp.program());
  EXPECT_TRUE(vorntest::MatchesGolden(tp, "page-positions"));
}

// Uses the same table, so a change to FillMixedTable touches both images.
TEST_F(PagesTest, HeardPageImage) {
  FillMixedTable(tp.program());
  ShowHeard(tp.program());
  EXPECT_TRUE(vorntest::MatchesGolden(tp, "page-heard"));
}

}  // namespace
}  // namespace stations
