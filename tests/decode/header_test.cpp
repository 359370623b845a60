// The header of a monitor line: cleaning, the drops and their traces, relayed packets, the
// receive filters, the duplicate rule and the path stored at the end.

#include "decode_fixture.h"
#include "support/cases.h"

namespace vorntest {
namespace {

// Must stay above the tables below, whose lines are built from it at start-up in order of
// definition. It is 21 characters long.
const std::string kPos = "!3859.12N/07629.45W>x";

struct DropCase {
  const char* name;
  std::string line;
  std::string trace;
};

// The short line has two characters after its colon; the long one has 13 + 21 + 140 = 174 in all.
// The line without a '>' after its call still holds the one in kPos, but 32 characters in, far
// past the ten a call may have.
const DropCase kDropCases[] = {
    {"source call of two characters", "AB>APVORN:" + kPos, "No>:"},
    {"source call of eleven characters", "ABCDEFGHIJK>APVORN:" + kPos, "No>:"},
    {"no greater-than sign", "W1ABC APVORN:" + kPos, "No>:"},
    {"empty destination", "W1ABC>:" + kPos, "Hdr?"},
    {"no colon", "W1ABC>APVORN,WIDE1-1 " + kPos, "Hdr?"},
    {"fewer than three characters after the colon", "W1ABC>APVORN:!3", "Hdr?"},
    {"longer than 165 characters", "W1ABC>APVORN:" + kPos + std::string(140, 'x'), "Long"},
    {"the own call", "N0CALL>APVORN,DIGI1*:" + kPos, "My:"},
};

class Drops : public DecodeTest, public ::testing::WithParamInterface<DropCase> {};

// Slot 0 is the own station and is not counted, so 0 means that no other was added. The own record
// is compared too, because the last case carries the own call.
TEST_P(Drops, NoSlotAndTheTrace) {
  const auto& c = GetParam();
  Feed(c.line);
  EXPECT_EQ(Trace(), c.trace);
  EXPECT_EQ(p.core.StationCount, 0);
  EXPECT_EQ(p.core.HeardCount, 0);
  EXPECT_EQ(p.core.Stations[0], kOwnRecord);
}

INSTANTIATE_TEST_SUITE_P(Header, Drops, ::testing::ValuesIn(kDropCases), vorntest::CaseName{});

TEST_F(DecodeTest, OwnPacketHeardBackNotesTheEchoTime) {
  Wait(100);
  double now = p.platform.Seconds();
  Feed("N0CALL>APVORN,DIGI1*:" + kPos);
  EXPECT_DOUBLE_EQ(p.decode.OwnEchoTime, now);
}

TEST_F(DecodeTest, OwnGpsSentenceHeardBackInMyDollarMode) {
  p.config.GpsPortMode = 99;
  Feed("N0CALL>GPSLK:$GPRMC,120000,A,3858.80,N,07629.40,W");
  EXPECT_EQ(Trace(), "MY$");
}

// With this source, "WIDE1*" puts the first star in column 19, which passes, and "WIDE12*" in
// column 20, which does not. The last line has stars in 19 and 26; a first star in 26 dropped the
// line before it.
TEST_F(DecodeTest, DigipeatLimitDropsPacketsDigipeatedFarAlong) {
  p.core.DigiLimit = 6;
  Feed("W1ABC>APVORN,WIDE1,WIDE2,WIDE3*:" + kPos);
  EXPECT_EQ(Trace(), ">>>*");
  Feed("W1ABC>APVORN,WIDE1*:" + kPos);
  EXPECT_EQ(Trace(), "Pos:");
  // The limit counts from the source call: the first star one column past it is too far.
  Feed("W1ABC>APVORN,WIDE12*:" + kPos);
  EXPECT_EQ(Trace(), ">>>*");
  Feed("W1ABC>APVORN,WIDE12,WIDE3*:" + kPos);
  EXPECT_EQ(Trace(), ">>>*");
  // Only the first star counts.
  Feed("W1ABC>APVORN,WIDE1*,WIDE3*:" + kPos);
  EXPECT_EQ(Trace(), "Pos:");
}

TEST_F(DecodeTest, GateFilterDropsGatedPackets) {
  p.core.GateFilter = core::kOn;
  Feed("W1ABC>APVORN,GATE2:" + kPos);
  EXPECT_EQ(Trace(), "GFL*");
  EXPECT_EQ(Record("W1ABC"), "");
  p.core.GateFilter = core::kOff;
  Feed("W1ABC>APVORN,GATE2:" + kPos);
  EXPECT_EQ(Trace(), "Pos:");
}

// The star goes before the call is stored, so the station is found as W1ABC. In the record the
// call fills nine columns, column 10 is a mark and column 11 the kind.
TEST_F(DecodeTest, SourceCallEndingInAStarLosesIt) {
  Feed("W1ABC*>APVORN:" + kPos);
  EXPECT_EQ(Record("W1ABC"), R("W1ABC     !221200z3859.12N/07629.45W>x"));
  // Only when it is the first star of the line.
  Feed("W1*C*>APVORN:" + kPos);
  EXPECT_EQ(Record("W1*C*"), R("W1*C*     !221200z3859.12N/07629.45W>x"));
}

// W1ABCDE-15 has ten characters, so it is stored and found as W1ABCDE-1. Column 10 stays blank, as
// it is not part of the call.
TEST_F(DecodeTest, LongCallsFillTheCallColumns) {
  Feed("W1ABCD-15>APVORN:" + kPos);
  EXPECT_EQ(core::Left(Record("W1ABCD-15"), 10), "W1ABCD-15 ");
  // Ten characters are accepted and compared by their first nine.
  Feed("W1ABCDE-15>APVORN:" + kPos);
  EXPECT_EQ(core::Left(Record("W1ABCDE-1"), 11), "W1ABCDE-1 !");
}

// The text after '}' is a whole packet and is decoded in place of the outer one. The stored path
// joins both headers, inner first, with a comma where the inner colon was.
TEST_F(DecodeTest, RelayedPacketIsDecodedAsItsInnerSource) {
  Feed("GATE1>APVORN,TCPIP*:}W2XYZ>APVORN,TCPIP,GATE1*:!3859.12N/07629.45W>relayed");
  EXPECT_EQ(Record("W2XYZ"), R("W2XYZ     !221200z3859.12N/07629.45W>relayed"));
  EXPECT_EQ(Record("GATE1"), "");
  int slot = Slot("W2XYZ");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(p.core.StationPaths[slot],
            core::PadTo(" W2XYZ>APVORN,TCPIP,GATE1*,GATE1>APVORN,TCPIP*:", 50));
}

// Column 1 of the path becomes '*' when a header arrives with no star in it. W2ABC is first heard
// through DIGI1* and so has a blank there.
TEST_F(DecodeTest, PathOfTheLastPacketWithTheHeardDirectMark) {
  Feed("W1ABC>APVORN,WIDE1-1:" + kPos);
  int slot = Slot("W1ABC");
  EXPECT_EQ(p.core.StationPaths[slot], core::PadTo("*W1ABC>APVORN,WIDE1-1:", 50));
  // Digipeated later: the header changes, the mark stays.
  Feed("W1ABC>APVORN,DIGI1*,WIDE1-1:" + kPos);
  EXPECT_EQ(p.core.StationPaths[slot], core::PadTo("*W1ABC>APVORN,DIGI1*,WIDE1-1:", 50));
  Feed("W2ABC>APVORN,DIGI1*:" + kPos);
  EXPECT_EQ(p.core.StationPaths[Slot("W2ABC")], core::PadTo(" W2ABC>APVORN,DIGI1*:", 50));
}

// The mark, "W1ABC>APVORN," and six digipeaters with their commas make 1 + 13 + 36 = 50 columns.
// The star after DIGI7 is cut off, yet the mark is blank, so it comes from the uncut header.
TEST_F(DecodeTest, HeaderLongerThanThePathColumnsIsCut) {
  Feed("W1ABC>APVORN,DIGI1,DIGI2,DIGI3,DIGI4,DIGI5,DIGI6,DIGI7*:" + kPos);
  EXPECT_EQ(p.core.StationPaths[Slot("W1ABC")],
            " W1ABC>APVORN,DIGI1,DIGI2,DIGI3,DIGI4,DIGI5,DIGI6,");
}

struct FilterCase {
  const char* name;
  std::string line;
  bool accepted;
};

// In ASCII '[' follows 'Z' and '@' comes before 'A', so those cases lie just outside the range of
// letters. The last case gets in by its ']' text, as its destination is refused above.
const FilterCase kFilterCases[] = {
    {"a listed destination", "W1ABC>APVORN:" + kPos, true},
    {"listed letters whatever follows", "W1ABC>WXYZ12:" + kPos, true},
    {"a destination with an SSID", "W1ABC>WX-3:" + kPos, true},
    {"GPS destinations", "W1ABC>GPSLK:" + kPos, true},
    {"the own protocol's destination", "W1ABC>VORR30,WIDE:" + kPos, true},
    {"an unlisted destination", "W1ABC>XYZ123:" + kPos, false},
    {"the first listed letters", "W1ABC>AC1234:" + kPos, true},
    {"the last listed letters", "W1ABC>ZI1234:" + kPos, true},
    {"letters between listed ones", "W1ABC>ZH1234:" + kPos, false},
    {"listed letters in lower case", "W1ABC>apvorn:" + kPos, false},
    {"characters just outside the letters", "W1ABC>Z[@C12:" + kPos, false},
    {"a character before the letters first", "W1ABC>@C1234:" + kPos, false},
    {"an unlisted destination with a bracket beacon", "W1ABC>XYZ123:]TNC beacon", true},
};

class Filters : public DecodeTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, OtherFilterOn) {
  const auto& c = GetParam();
  p.core.OtherFilter = core::kOn;
  Feed(c.line);
  EXPECT_EQ(Record("W1ABC").empty(), !c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(Trace(), "To?");
  }
}

TEST_P(Filters, OtherFilterOffAcceptsAll) {
  Feed(GetParam().line);
  EXPECT_FALSE(Record("W1ABC").empty());
}

INSTANTIATE_TEST_SUITE_P(Header, Filters, ::testing::ValuesIn(kFilterCases), vorntest::CaseName{});

// Special mode refuses even the listed APVORN and takes SPCL, with an S in column 10 of the
// record. The last line also goes to APVORN but gets in, its text naming the own call.
TEST_F(DecodeTest, SpecialModeTakesSpecialTrafficAndMarksIt) {
  p.core.OtherFilter = core::kOn;
  p.config.SpecialMode = core::kOn;
  Feed("W1ABC>APVORN:" + kPos);
  EXPECT_EQ(Trace(), "To?");
  Feed("W1ABC>SPCL:" + kPos);
  EXPECT_EQ(Record("W1ABC"), R("W1ABC    S!221200z3859.12N/07629.45W>x"));
  Feed("W2ABC>APVORN:>Calling N0CALL    now");
  EXPECT_FALSE(Record("W2ABC").empty());
}

// The same line is fed twice: first RELAY is its destination and the filter refuses it, then
// GPSLK, which is kept padded to nine columns.
TEST_F(DecodeTest, AeaMonitorFormatTakesTheLastCallAsDestination) {
  p.core.OtherFilter = core::kOn;
  Feed("W1ABC>RELAY>GPSLK:" + kPos);
  EXPECT_EQ(Trace(), "To?");
  p.config.TncType = -1;
  Feed("W1ABC>RELAY>GPSLK:" + kPos);
  EXPECT_EQ(Trace(), "Pos:");
  EXPECT_EQ(p.decode.DestCall, "GPSLK    ");
}

// The packet just before decides: a status from W1ABC makes its next object a duplicate, though
// that object was never seen. An object does not do this to the object after it.
TEST_F(DecodeTest, ObjectRightAfterAnotherPacketOfTheSameStationIsADuplicate) {
  const std::string object = "W1ABC>APVORN:;OBJECT1  *221200z3859.12N/07629.45W>obj";
  Feed("W1ABC>APVORN:>Status first");
  Feed(object);
  EXPECT_EQ(Trace(), "DUP:");
  EXPECT_EQ(Record("OBJECT1"), "");
  // After another station's packet, two objects in a row are both decoded.
  Feed("W2XYZ>APVORN:>Status");
  Feed(object);
  Feed("W1ABC>APVORN:;OBJECT2  *221200z3859.12N/07629.45W>obj");
  EXPECT_FALSE(Record("OBJECT1").empty());
  EXPECT_FALSE(Record("OBJECT2").empty());
}

// Feed would stamp the line with the present time, so its steps are done by hand with a receive
// time 11 seconds back.
TEST_F(DecodeTest, DuplicateMemoryIsForgottenForALineHeldBackLong) {
  Feed("W1ABC>APVORN:>Status first");
  p.core.LastRxTime = p.platform.Seconds() - 11;
  decode::DecodePacket(p, "W1ABC>APVORN:;OBJECT1  *221200z3859.12N/07629.45W>obj");
  decode::RunPlotRequests(p);
  EXPECT_FALSE(Record("OBJECT1").empty());
}

// A count is kept as the character 32 + count, so a blank is zero. The packet that made the slot
// counts as well.
TEST_F(DecodeTest, PacketsFromKnownStationsAreCountedInTheirHour) {
  Feed("W1ABC>APVORN:" + kPos);
  Feed("W1ABC>APVORN:>status");
  EXPECT_EQ(p.core.StationHourly[Slot("W1ABC")][0], static_cast<char>(32 + 2));
}

TEST_F(DecodeTest, TheTraceIsShownOnTheBottomRow) {
  Feed("W1ABC>APVORN:" + kPos);
  EXPECT_EQ(core::Mid(t.RowText(25), 2, 4), "Pos:");
  EXPECT_EQ(core::Mid(t.RowText(25), 6, 22), "W1ABC>APVORN:!3859.12N");
  // Of a burst, the last line shows, whole and alone, though a longer one came before it.
  decode::DecodePacket(p, "W2LONG>APVORN:>a status text longer than the line after it");
  decode::DecodePacket(p, "W3AB>APVORN:>short one");
  decode::ShowPacketReports(p);
  EXPECT_EQ(core::RTrim(core::Mid(t.RowText(25), 2)), "New:W3AB>APVORN:>short one");
}

// The first line is 42 characters long, of which 40 are compared. With ViewMode on, the shortened
// line has 31, and the padding to 40 checks that nothing of the longer one is left behind it.
TEST_F(DecodeTest, ViewPageShowsEachPacketAboveTheBottomRow) {
  p.core.CurPage = "VIEW";
  Feed("W1ABC>APVORN,WIDE1-1:" + kPos);
  EXPECT_EQ(core::Mid(t.RowText(24), 2, 40), core::PadTo("W1ABC>APVORN,WIDE1-1:" + kPos, 40));
  p.stations.ViewMode = core::kOn;
  Feed("W1ABC>APVORN,WIDE1-1:" + kPos);
  EXPECT_EQ(core::Mid(t.RowText(24), 2, 40), core::PadTo("W1ABC>APV:" + kPos, 40));
}

TEST_F(DecodeTest, OwnGpsSentenceOnASharedPortGoesToTheGpsParser) {
  p.config.GpsPortMode = -1;
  p.devices.GpsInProgress = true;
  Feed("$GPGGA,120000,3858.80,N,07629.40,W,1,05,1.0,10.0,M");
  EXPECT_EQ(p.core.CurStation, 0);
  // Cleared before the line, then taken again by the parser: the fix waits for its VTG.
  EXPECT_TRUE(p.devices.GpsInProgress);
  EXPECT_TRUE(p.devices.GpsPending);
  EXPECT_EQ(p.core.StationCount, 0);
  // Without a shared GPS the line is dropped the same way.
  p.config.GpsPortMode = 0;
  Feed("$GPGGA,120000,3858.80,N,07629.40,W,1,05,1.0,10.0,M");
  EXPECT_EQ(p.core.StationCount, 0);
}

// A bare VTG line has no call, so GpsPendingSlot is what ties it to W1ABC instead of the own
// station in slot 0. The pending state is set by hand here.
TEST_F(DecodeTest, SecondGpsLineGoesToTheWaitingStation) {
  Feed("W1ABC>APVORN:$GPGGA,120000,3858.80,N,07629.40,W,1,05");
  int slot = Slot("W1ABC");
  p.config.GpsPortMode = -1;
  p.devices.GpsPending = true;
  p.core.GpsPendingSlot = slot;
  Feed("$GPVTG,090.0,T,,M,005.0,N,009.3,K");
  EXPECT_EQ(Trace(), "LN2:");
  EXPECT_EQ(p.core.CurStation, slot);
}

TEST_F(DecodeTest, NewStationMarkBelongsToTheLine) {
  Feed("W1ABC>APVORN:" + kPos);
  EXPECT_TRUE(p.core.NewSlotMark);
  Feed("W1ABC>APVORN:" + kPos);
  EXPECT_FALSE(p.core.NewSlotMark);
}

// The marker is read at mid-screen on the last line of text row 22, y = 22 * 14 - 1 = 307. A
// packet that the gate filter drops is marked too.
TEST_F(DecodeTest, ViewPageMarksQueriesAndGatedPackets) {
  p.core.CurPage = "VIEW";
  auto marker = [&] { return t.screen().PixelAt(320, (25 - 3) * 14 - 1); };
  Feed("W1ABC>APVORN:?VORN?");
  EXPECT_EQ(marker(), 4);
  p.core.GateFilter = core::kOn;
  Feed("W1ABC>APVORN,GATE2:" + kPos);
  EXPECT_EQ(marker(), 12);
}

}  // namespace
}  // namespace vorntest
