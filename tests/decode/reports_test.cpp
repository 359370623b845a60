// Objects and items, kill reports, DX spots, the CQ alert, the beacon step and the status log.

#include "decode_fixture.h"
#include "support/cases.h"

namespace vorntest {
namespace {

// Checks what the decoder does with lines that are not a station's own position: objects and
// items, kill reports, DX spots, CQ calls, status texts and identification beacons. Two tables
// drive parameterised tests, one for object records and one for the filter on the status log. The
// remaining tests follow effects that build up over several lines, so their feeding order matters.
// They look at the station table, the heard list and the status log separately, since a line may
// reach one and not the others.
struct ObjectCase {
  const char* name;
  std::vector<std::string> before;
  std::string line;
  std::string call;
  std::string record;
  std::string trace;
};

// The owner mark behind an object is made from the sender's call: W1ABC leaves <1ABC>, while the
// short K1A stays whole as <K1A>. A kill arriving as "_" is stored as "-", and an item, which has
// no time of its own, gets the reception time and the kind "*". An empty record means that no slot
// may exist under that name.
const ObjectCase kObjectCases[] = {
    {"an object carries its owner",
     {},
     "W1ABC>APVORN:;OBJECT1  *221200z3859.12N/07629.45W>Object comment",
     "OBJECT1",
     R("OBJECT1   *221200z3859.12N/07629.45W>Object comment", 75, "<1ABC>"),
     "Pos:"},
    {"an item becomes an object with the reception time",
     {},
     "W1ABC>APVORN:)ITEM!3859.12N/07629.45W>First aid",
     "ITEM",
     R("ITEM      *221200z3859.12N/07629.45W>First aid", 75, "<1ABC>"),
     "Pos:"},
    {"a killed object stays with its kind",
     {"W1ABC>APVORN:;OBJECT1  *221200z3859.12N/07629.45W>Object comment"},
     "W1ABC>APVORN:;OBJECT1  _221200z3859.12N/07629.45W>Gone",
     "OBJECT1",
     R("OBJECT1   -221200z3859.12N/07629.45W>Gone", 75, "<1ABC>"),
     "Pos:"},
    {"an object in the old form",
     {},
     "W1ABC>APVORN:OLDOBJ   *221200z3859.12N/07629.45W>Old form",
     "OLDOBJ",
     R("OLDOBJ    *221200z3859.12N/07629.45W>Old form", 75, "<1ABC>"),
     "Pos:"},
    {"an old form without hemisphere is no object",
     {},
     "W1ABC>APVORN:NOTANOBJ *221200z3859.12X/07629.45W>x",
     "NOTANOBJ",
     "",
     "New:"},
    {"a short owner call",
     {},
     "K1A>APVORN:;OBJ      *221200z3859.12N/07629.45W>x",
     "OBJ",
     R("OBJ       *221200z3859.12N/07629.45W>x", 75, "<K1A>"),
     "Pos:"},
    {"a kill report from an unknown station creates nothing",
     {},
     "W7NEW>APVORN:-211530z3859.12N/07629.45W>gone",
     "W7NEW",
     "",
     "Kll:"},
    {"a killed old-form object not taken",
     {},
     "W7NEW>APVORN:-BJECT12 _junk and more",
     "-BJECT12",
     "",
     "Kld:"},
};

class ObjectCases : public DecodeTest, public ::testing::WithParamInterface<ObjectCase> {};

// Looks up the object's name, not the sender's call; the sender has a slot of its own.
TEST_P(ObjectCases, RecordAndTrace) {
  const auto& c = GetParam();
  Feed(c.before);
  Feed(c.line);
  EXPECT_EQ(Record(c.call), c.record);
  EXPECT_EQ(Trace(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Objects, ObjectCases, ::testing::ValuesIn(kObjectCases),
                         vorntest::CaseName{});

TEST_F(DecodeTest, ObjectsAreNotBeacons) {
  Feed("W1ABC>APVORN:;OBJECT1  *221200z3859.12N/07629.45W>Object comment");
  EXPECT_EQ(p.core.HeardCount, 0);
  EXPECT_EQ(p.core.StationCount, 2);  // the sender and its object
}

TEST_F(DecodeTest, KillReportFromUnknownStationLeavesTheTablesAlone) {
  Feed("W7NEW>APVORN:-211530z3859.12N/07629.45W>gone");
  EXPECT_EQ(p.core.StationCount, 0);
  EXPECT_EQ(p.core.HeardCount, 0);
  // No slot may stay selected either, since the report did not lead to a station.
  EXPECT_EQ(p.core.CurStation, core::kNoSlot);
}

// Slot 0 belongs to the own station, so an object sent under its call must leave that record
// unchanged.
TEST_F(DecodeTest, AnObjectNamedAsTheOwnStationDoesNotTakeItsSlot) {
  Feed("W1ABC>APVORN:;N0CALL   *221200z4000.00N/07000.00W>mine now");
  EXPECT_EQ(p.core.Stations[0], kOwnRecord);
}

// The index moves on before a spot is stored, so the first lands in slot 1, the tenth wraps to
// slot 0 and the eleventh overwrites slot 1. Slot 2 still holds the second spot. "DX de" is cut
// off and the rest filled to 70 characters.
TEST_F(DecodeTest, DxSpotsFillARingOfTen) {
  for (int i = 1; i <= 11; ++i)
    Feed("W1ABC>APVORN:DX de K1TTT:  14025.0  JA1ABC  spot " + std::to_string(i));
  EXPECT_EQ(p.decode.DxIndex, 1);
  EXPECT_EQ(p.decode.DxSpots[1], core::PadTo(" K1TTT:  14025.0  JA1ABC  spot 11", 70));
  EXPECT_EQ(p.decode.DxSpots[0], core::PadTo(" K1TTT:  14025.0  JA1ABC  spot 10", 70));
  EXPECT_EQ(p.decode.DxSpots[2], core::PadTo(" K1TTT:  14025.0  JA1ABC  spot 2", 70));
  EXPECT_EQ(p.core.HeardCount, 0);
}

TEST_F(DecodeTest, FirstDxSpotLandsInSlotOne) {
  Feed("W1ABC>APVORN:DX de K1TTT:  14025.0  JA1ABC");
  EXPECT_EQ(p.decode.DxSpots[1], core::PadTo(" K1TTT:  14025.0  JA1ABC", 70));
}

// The first call sounds and is used up by the alert. Five seconds later the same text is silent
// and passes on as an ordinary beacon into the heard list. The last wait is 11 seconds, so more
// than ten have gone by since either line, and the "?CQ?" form sounds again.
TEST_F(DecodeTest, CqAlertSoundsOnceInTenSeconds) {
  t.platform().ClearToneLog();
  Feed("W1ABC>APVORN:Ping! CQ CQ");
  EXPECT_FALSE(t.platform().ToneLog().empty());
  EXPECT_EQ(p.core.HeardCount, 0);
  t.platform().ClearToneLog();
  Wait(5);
  Feed("W1ABC>APVORN:Ping! CQ CQ");
  EXPECT_TRUE(t.platform().ToneLog().empty());
  EXPECT_EQ(Heard("W1ABC"), R("W1ABC     221200 Ping! CQ CQ"));
  Wait(11);
  Feed("W1ABC>APVORN:?CQ? anyone");
  EXPECT_FALSE(t.platform().ToneLog().empty());
}

TEST_F(DecodeTest, StatusTextGoesToHeardListAndLogOnce) {
  Feed("W1ABC>APVORN:>Going to the fair");
  std::string line = R("W1ABC     221200 >Going to the fair");
  EXPECT_EQ(Heard("W1ABC"), line);
  EXPECT_EQ(NewestStatus(), line);
  EXPECT_EQ(Trace(), "New:");
  // The repeated text changes the trace to "STA:" but adds no second log line. The plain text that
  // follows differs and is logged even without a leading ">".
  Feed("W1ABC>APVORN:>Going to the fair");
  EXPECT_EQ(Trace(), "STA:");
  EXPECT_EQ(p.core.StatusCount, 1);
  Feed("W1ABC>APVORN:Plain text beacon");
  EXPECT_EQ(Heard("W1ABC"), R("W1ABC     221200 Plain text beacon"));
  EXPECT_EQ(p.core.StatusCount, 2);
}

TEST_F(DecodeTest, TncIdentificationBeaconIsCountedAndShownOnce) {
  Feed("W1ABC>ID:W1ABC/R RELAY/D W1ABC-1/B");
  EXPECT_EQ(Heard("W1ABC"), R("W1ABC     221200 .TNC ID:W1ABC/R RELAY/D W1ABC-1/B"));
  EXPECT_EQ(Trace(), "Add:");
  EXPECT_EQ(p.core.IdsThisHour, 1);
  EXPECT_EQ(p.core.StatusCount, 0);
  // Once a status text stands in the heard list, a further identification must not replace it,
  // although it still raises the hourly count to 2.
  Feed("W1ABC>APVORN:>status");
  Feed("W1ABC>ID:W1ABC/R RELAY/D W1ABC-1/B");
  EXPECT_EQ(Heard("W1ABC"), R("W1ABC     221200 >status"));
  EXPECT_EQ(p.core.IdsThisHour, 2);
}

struct BeaconFilterCase {
  const char* name;
  std::string text;
  bool filter_on;
  bool logged;
  std::string trace;
};

// With the filter on, texts beginning with "!" or "=" that hold no valid position are kept out of
// the status log and traced as "BCN:". The same "!" text is logged when the filter is off.
const BeaconFilterCase kBeaconFilterCases[] = {
    {"filter on, no valid position", "!12 is no position", true, false, "BCN:"},
    {"filter on, equals sign", "=12 broken report", true, false, "BCN:"},
    {"filter on, status text", ">On the air", true, true, "New:"},
    {"filter on, telemetry", "T#005,199,000,255,073,123,01101001", true, true, "New:"},
    {"filter on, at sign counts as status", "@not a position", true, true, "New:"},
    {"filter off, no valid position", "!12 is no position", false, true, "New:"},
};

class BeaconFilter : public DecodeTest, public ::testing::WithParamInterface<BeaconFilterCase> {};

TEST_P(BeaconFilter, HeardAlwaysLoggedWhenStatus) {
  const auto& c = GetParam();
  p.core.OtherFilter = c.filter_on ? core::kOn : core::kOff;
  Feed("W1ABC>APVORN:" + c.text);
  // The heard list is checked in all cases, because the filter concerns the log and must not hide
  // the station's last text.
  std::string line = R("W1ABC     221200 " + c.text);
  EXPECT_EQ(Heard("W1ABC"), line);
  EXPECT_EQ(p.core.StatusCount, c.logged ? 1 : 0);
  if (c.logged) {
    EXPECT_EQ(NewestStatus(), line);
  }
  EXPECT_EQ(Trace(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Beacons, BeaconFilter, ::testing::ValuesIn(kBeaconFilterCases),
                         vorntest::CaseName{});

TEST_F(DecodeTest, NewStatusLineIsSoundedWhenAsked) {
  p.decode.CwStatus = core::kOn;
  // Emptied first so that tones sounded earlier cannot make the test pass.
  t.platform().ClearToneLog();
  Feed("W1ABC>APVORN:>QRV");
  EXPECT_FALSE(t.platform().ToneLog().empty());
}

TEST_F(DecodeTest, ChangedHeardLineShowsOnTheStatusPageRow) {
  Feed("W1ABC>APVORN:>first");
  // The page is selected after the first line and before the second, so it is the changed entry
  // that has to be drawn. The test never draws the page itself.
  p.core.CurPage = "LSL";
  Feed("W1ABC>APVORN:>second");
  // Heard slot 1 on a page starting at slot 0 is screen row 7.
  EXPECT_EQ(core::Left(t.RowText(7), 26), "W1ABC     221200 >second  ");
}

}  // namespace
}  // namespace vorntest
