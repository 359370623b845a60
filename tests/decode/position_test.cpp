// Position reports: plain, with and without time stamp, found inside the text, compressed,
// grid locators and the vicinity of a digipeater.

#include <cmath>

#include "decode_fixture.h"
#include "support/cases.h"

namespace vorntest {
namespace {

// Feeds packet lines to the decoder and compares the record left for a station, plus the short
// trace naming the way the line was decoded. Lines with a fixed result stand in a table run by one
// parameterised test; results with a random part, from locators and vicinities, have tests that
// check fixed columns and then coordinates within a tolerance. Record columns count from 1: kind
// at 11, time at 12, latitude at 19, symbol table at 27, longitude at 28, symbol at 37, comment
// from 38 to 80. Vicinity tests must feed the digipeater's position before the station that came
// through it.
struct PositionCase {
  const char* name;
  // Lines that put the tables into the state the tested line needs, such as the report that makes
  // W1ABC known ahead of its kill report. Empty where the case starts from fresh tables.
  std::vector<std::string> before;
  std::string line;
  // Call to look up, spelled as the decoder keeps it: the case with a leading blank has to ask for
  // " W1ABC", blank included.
  std::string call;
  std::string record;  // "" when the call must have no slot
  std::string trace;
};

// A station's first record before any position was heard.
const std::string kFresh = "@221200z0000.00N/00000.00W/";

// Rows use kFresh while they are being built, so it must stay defined above them. The compressed
// rows can be checked by hand, each character counting as its code less 33. "5L!!" gives 20 x
// 753571 + 43 x 8281 = 15427503, divided by 380926 is 40.5, and 90 - 40.5 = 49.5 degrees, hence
// 4930.00N. Course "7" is 22 x 4 = 088, and speed "P" is 1.08 to the power 47, less 1, hence 036.
// Range "0" is 2 x 1.08 to the power 15, about 6.3, hence Rng0006. Table letter "c" stands for
// overlay digit 2.
const PositionCase kPositionCases[] = {
    {"bang report gets the reception time",
     {},
     "W1ABC>APVORN,WIDE1-1:!3859.12N/07629.45W>Test mobile",
     "W1ABC",
     R("W1ABC     !221200z3859.12N/07629.45W>Test mobile"),
     "Pos:"},
    {"port prefix and leading junk are dropped",
     {},
     "p1 \x01\x7fqzW1ABC>APVORN:=3859.12N/07629.45W-Home",
     "W1ABC",
     R("W1ABC     =221200z3859.12N/07629.45W-Home"),
     "Pos:"},
    {"second port prefix",
     {},
     "p2 W1ABC>APVORN:=3859.12N/07629.45W-Home",
     "W1ABC",
     R("W1ABC     =221200z3859.12N/07629.45W-Home"),
     "Pos:"},
    {"a leading blank stops the stripping",
     {},
     " W1ABC>APVORN:=3859.12N/07629.45W-Home",
     " W1ABC",
     R(" W1ABC    =221200z3859.12N/07629.45W-Home"),
     "Pos:"},
    {"at report keeps the sender's stamp",
     {},
     "W1ABC>APVORN:@211530z3859.12N/07629.45W>On the road",
     "W1ABC",
     R("W1ABC     @211530z3859.12N/07629.45W>On the road"),
     "Pos:"},
    {"slash report with alternate table, south and east",
     {},
     "W1ABC>APVORN:/211530h3859.12S\\07629.45Ek",
     "W1ABC",
     R("W1ABC     /211530h3859.12S\\07629.45Ek"),
     "Pos:"},
    {"hemisphere letters in either case",
     {},
     "W1ABC>APVORN:!3859.12n/07629.45w>x",
     "W1ABC",
     R("W1ABC     !221200z3859.12n/07629.45w>x"),
     "Pos:"},
    {"a bad hemisphere letter leaves a beacon",
     {},
     "W1ABC>APVORN:!3859.12X/07629.45W>x",
     "W1ABC",
     R("W1ABC     " + kFresh),
     "New:"},
    {"a position that starts inside the text",
     {},
     "W1ABC>APVORN:Hello there !3859.12N/07629.45W>rest",
     "W1ABC",
     R("W1ABC     !221200z3859.12N/07629.45W>rest"),
     "Pos:"},
    {"a bang at information position 40 is not looked for",
     {},
     "W1ABC>APVORN:" + std::string(39, 'x') + "!3859.12N/07629.45W>rest",
     "W1ABC",
     R("W1ABC     " + kFresh),
     "New:"},
    {"a weather report keeps its fields",
     {},
     "W1ABC>APVORN:@211530z3859.12N/07629.45W_090/005g010t045",
     "W1ABC",
     R("W1ABC     @211530z3859.12N/07629.45W_090/005g010t045"),
     "Pos:"},
    {"a weather symbol without weather fields loses its comment",
     {},
     "W1ABC>APVORN:@211530z3859.12N/07629.45W_Just a comment",
     "W1ABC",
     R("W1ABC     @211530z3859.12N/07629.45W_"),
     "Pos:"},
    {"a kill report from a known station is stored with its kind",
     {"W1ABC>APVORN:!3859.12N/07629.45W>here"},
     "W1ABC>APVORN:-211530z3859.12N/07629.45W>gone",
     "W1ABC",
     R("W1ABC     -211530z3859.12N/07629.45W>gone"),
     "Pos:"},
    {"compressed with course and speed",
     {},
     "W1ABC>APVORN:!/5L!!<*e7>7P[comment",
     "W1ABC",
     R("W1ABC     !221200z4930.00N/07245.01W>088/036/comment"),
     "Pos:"},
    {"compressed with radio range and an overlay digit",
     {},
     "W1ABC>APVORN:!c5L!!<*e7#}0!Range",
     "W1ABC",
     R("W1ABC     !221200z4930.00N207245.01W#Rng0006/Range"),
     "Pos:"},
    {"compressed GGA fix from a tracker shows altitude and origin",
     {},
     "W1ABC>APVORN:!/5L!!<*e7>B%wIgnored",
     "W1ABC",
     R("W1ABC     !221200z4930.00N/07245.01W>/A=001000//Trkr/Good GGA fix"),
     "Pos:"},
    {"compressed with a blank course byte keeps the comment bare",
     {},
     "W1ABC>APVORN:!/5L!!<*e7>  !Blank course",
     "W1ABC",
     R("W1ABC     !221200z4930.00N/07245.01W>Blank course"),
     "Pos:"},
    {"compressed with the sender's time stamp",
     {},
     "W1ABC>APVORN:@211530z/5L!!<*e7>7P[",
     "W1ABC",
     R("W1ABC     @211530z4930.00N/07245.01W>088/036/"),
     "Pos:"},
};

class PositionCases : public DecodeTest, public ::testing::WithParamInterface<PositionCase> {};

// The record alone does not tell how a line was taken, so the trace is compared too: "Pos:" for a
// decoded position, "New:" where the line merely opened a slot for the station.
TEST_P(PositionCases, RecordAndTrace) {
  const auto& c = GetParam();
  Feed(c.before);
  Feed(c.line);
  EXPECT_EQ(Record(c.call), c.record);
  EXPECT_EQ(Trace(), c.trace);
}

// The rows' names are phrases with blanks, which GoogleTest refuses in test names, so a name
// generator is passed along.
INSTANTIATE_TEST_SUITE_P(Reports, PositionCases, ::testing::ValuesIn(kPositionCases),
                         vorntest::CaseName{});

// Companion to the table row with the same line: the record stays without a position, and the
// undecoded text is kept whole in the heard list, first character included. A heard line has the
// time without "z" and a blank before the text.
TEST_F(DecodeTest, BeaconTextOfAReportWithoutPositionGoesToTheHeardList) {
  Feed("W1ABC>APVORN:!3859.12X/07629.45W>x");
  EXPECT_EQ(Heard("W1ABC"), R("W1ABC     221200 !3859.12X/07629.45W>x"));
}

// Locators place the station at random inside their square; the digits that would claim more
// precision are blanked.
TEST_F(DecodeTest, SixCharacterLocatorInBrackets) {
  // FM18LV worked out for latitude: M is 12 x 10 - 90 = 30, 8 adds 8 degrees, V is 21 x 2.5 = 52.5
  // minutes, so the square starts at 38.875 and is 2.5 minutes high. The tolerance of 0.05 around
  // 38.9 covers it.
  Feed("W1ABC>APVORN:[FM18LV]Grid six");
  std::string record = Record("W1ABC");
  EXPECT_EQ(Trace(), "GdSq");
  EXPECT_EQ(core::Left(record, 18), "W1ABC     /221200z");
  // Columns 24 and 25 are the hundredths of latitude minutes, 34 and 35 those of longitude; a
  // six-character locator blanks just these.
  EXPECT_EQ(core::Mid(record, 23, 4), ".  N");
  EXPECT_EQ(core::Mid(record, 33, 4), ".  W");
  EXPECT_EQ(core::Mid(record, 27, 1), "/");
  EXPECT_EQ(core::Mid(record, 37), core::PadTo("/[FM18LV]Grid six", 44));
  core::LatLon at = core::RecordLatLon(record);
  EXPECT_NEAR(at.lat, 38.9, 0.05);
  // Longitudes west come back positive from RecordLatLon.
  EXPECT_NEAR(at.lon, 77.1, 0.07);
}

TEST_F(DecodeTest, FourCharacterLocatorInBrackets) {
  // The place is drawn at random, so twenty stations are tried, each under a new call. FM18 spans
  // 38 to 39 north and 76 to 78 west; the limits below leave some room around that.
  for (int i = 0; i < 20; ++i) {
    std::string call = "W" + std::to_string(i) + "GRD";
    Feed(call + ">APVORN:[FM18]Grid four");
    std::string record = Record(call);
    // One column earlier than with six characters: the units of the minutes are blanked as well,
    // leaving tens of minutes.
    EXPECT_EQ(core::Mid(record, 22, 5), " .  N");
    EXPECT_EQ(core::Mid(record, 32, 5), " .  W");
    core::LatLon at = core::RecordLatLon(record);
    EXPECT_GE(at.lat, 38.0);
    EXPECT_LT(at.lat, 39.2);
    EXPECT_GE(at.lon, 75.5);
    EXPECT_LT(at.lon, 78.5);
  }
}

TEST_F(DecodeTest, LocatorInTheDestination) {
  Feed("W1ABC>FM18LV:]>[Grid in destination");
  std::string record = Record("W1ABC");
  EXPECT_EQ(Trace(), "GdSq");
  // The symbol at column 37 is the ">" that stands between the brackets, and the whole text,
  // brackets included, follows as comment.
  EXPECT_EQ(core::Mid(record, 37), core::PadTo(">]>[Grid in destination", 44));
  EXPECT_EQ(core::Mid(record, 23, 4), ".  N");
  EXPECT_NEAR(core::RecordLatLon(record).lat, 38.9, 0.05);
}

// The third and fourth characters of a locator must be digits. With "1X" there the station still
// gets its slot, but without coordinates.
TEST_F(DecodeTest, InvalidLocatorGivesNoPosition) {
  Feed("W1ABC>APVORN:[FM1XLV]bad digits");
  EXPECT_EQ(Record("W1ABC"), R("W1ABC     " + kFresh));
  EXPECT_EQ(Trace(), "New:");
}

TEST_F(DecodeTest, NewStationIsPlacedNearItsFirstDigipeater) {
  Feed("DIGI1>APVORN:!3859.00N/07630.00W#Digi");
  Feed("W9XYZ>APVORN,DIGI1*,WIDE2-1:>On the air");
  // The asterisk marks DIGI1 as having repeated the packet, and its 3859.00N/07630.00W is 38.9833
  // and 76.5 in degrees. The new station is put within 0.07 degrees of that, its minutes'
  // hundredths blanked, with "." as symbol. The comment is taken by "vicinity", so the status text
  // is found in the heard list instead.
  std::string record = Record("W9XYZ");
  EXPECT_EQ(core::Left(record, 18), "W9XYZ     @221200z");
  EXPECT_EQ(core::Mid(record, 23, 4), ".  N");
  EXPECT_EQ(core::Mid(record, 33, 5), ".  W.");
  EXPECT_EQ(core::Mid(record, 38), core::PadTo("vicinity", 43));
  core::LatLon at = core::RecordLatLon(record);
  EXPECT_NEAR(at.lat, 38.9833, 0.07);
  EXPECT_NEAR(at.lon, 76.5, 0.07);
  EXPECT_EQ(Heard("W9XYZ"), R("W9XYZ     221200 >On the air"));
}

TEST_F(DecodeTest, ReportWithoutFixThroughAKnownDigipeaterIsPlacedNearIt) {
  Feed("DIGI1>APVORN:!3859.00N/07630.00W#Digi");
  // A real fix 1 degree north of the digipeater comes first, so the last check can tell the new
  // place near 38.98 from a fix that was simply kept.
  Feed("W9XYZ>APVORN,DIGI1*:!4000.00N/07500.00W>fix");
  Feed("W9XYZ>APVORN,DIGI1*:!0000.00N/00000.00W>no fix");
  EXPECT_EQ(Trace(), "VOR:");
  EXPECT_NEAR(core::RecordLatLon(Record("W9XYZ")).lat, 38.98, 0.07);
}

// W9XYZ already has a fix, yet a status text with "BOX" in it moves the station to the vicinity of
// DIGI1. Column 37 holds the "." symbol, directly followed by the comment.
TEST_F(DecodeTest, BoxInTheLinePlacesAKnownStationAgain) {
  Feed("DIGI1>APVORN:!3859.00N/07630.00W#Digi");
  Feed("W9XYZ>APVORN:!4000.00N/07500.00W>fix");
  Feed("W9XYZ>APVORN,DIGI1*:>In the BOX");
  EXPECT_EQ(core::Mid(Record("W9XYZ"), 37, 9), ".vicinity");
}

// DIGI2 is known to the tables but has sent just a status text, so there is nothing to place W9XYZ
// by and its record keeps the zero coordinates.
TEST_F(DecodeTest, DigipeaterWithoutPositionGivesNoVicinity) {
  Feed("DIGI2>APVORN:>no position known");
  Feed("W9XYZ>APVORN,DIGI2*:>hello");
  EXPECT_EQ(Record("W9XYZ"), R("W9XYZ     " + kFresh));
}

}  // namespace
}  // namespace vorntest
