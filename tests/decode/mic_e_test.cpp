// Mic-E reports: the destination's latitude and message bits, the offset characters of the
// information field, the kinds, and the telemetry forms.

#include "decode_fixture.h"
#include "support/cases.h"

namespace vorntest {
namespace {

struct MicECase {
  const char* name;
  std::string line;
  std::string record;
  std::string heard;      // the beacon text the heard line shows
  // Hexadecimal pairs are shown in decimal: 0A1F gives 010 and 031. The two-channel form fills
  // channels 1 and 3 and shows --- for the others. A lower-case digit counts 0, so 1f is 16.
  std::string telemetry;  // the telemetry status line text, "" none
};

// The first 18 columns of the expected record, up to where the position starts.
const std::string kHead = "W1ABC     /221200z";

// In the first case S3PU5Z gives the latitude digits 3, 3, 0, 5, 5 and a blank; U in fourth place
// means north and Z in sixth means west. The information characters carry their value plus 28: r,
// ( and : are 86, 12 and 30, hence 08612.30. Then n, P and b are 82, 52 and 70: the speed is 82 *
// 10 + 5 - 800 = 25 and the course 2 * 100 + 70 = 270.
const MicECase kMicECases[] = {
    {"destination and information example", "W1ABC>S3PU5Z,WIDE1-1:`r(:nPb>/Hello",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: Hello", ""},
    {"degrees 180-189 mean 100-109", "W1ABC>S3PUUZ:`q(:nPb>/Hi",
     R(kHead + "3305.5 N/10512.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: Hi", ""},
    {"degrees 190-199 mean 0-9", "W1ABC>S3PUUZ:`{(:nPb>/Hi",
     R(kHead + "3305.5 N/00512.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: Hi", ""},
    {"minutes 60-69 mean 0-9", "W1ABC>S3PU5Z:`r[:nPb>/Hi",
     R(kHead + "3305.5 N/08603.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: Hi", ""},
    {"a course of 400 and more loses 400", "W1ABC>S3PU5Z:`r(:n5b>/Hi",
     R(kHead + "3305.5 N/08612.30W>170/022/Mic-E/M2/In Service"), ">Mic-e: Hi", ""},
    {"custom message mark", "W1ABC>S3AU5Z:`r(:nPb>/Hi",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/Custom 2"), ">Mic-e: Hi", ""},
    {"L in the first three positions is custom and ambiguous", "W1ABC>L3PU5Z:`r(:nPb>/Hi",
     R(kHead + " 305.5 N/08612.30W>270/025/Mic-E/M6/Custom 6"), ">Mic-e: Hi", ""},
    {"south and east from digits in positions four and six", "W1ABC>SPP350:`r(:nPb>/Hi",
     R(kHead + "3003.50S/08612.30E>270/025/Mic-E/M0/Off duty.."), ">Mic-e: Hi", ""},
    {"binary telemetry of a Mic-b report",
     "W1ABC>S3PU5Z:\x1dr(:nPb>\x1d"
     "ABCDErest",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-b/M2/In Service"), ">Mic-e: rest",
     "T#MIC,065,066,067,068,069"},
    {"five-channel hexadecimal telemetry", "W1ABC>S3PU5Z:`r(:nPb>/'0A1F2B3C4Drest",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: rest",
     "T#MIC,010,031,043,060,077"},
    {"two-channel hexadecimal telemetry", "W1ABC>S3PU5Z:`r(:nPb>/`0A1Frest",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: rest",
     "T#MIC,010,---,031,---,---"},
    {"lower-case hexadecimal digits count 0", "W1ABC>S3PU5Z:`r(:nPb>/`0a1frest",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: rest",
     "T#MIC,000,---,016,---,---"},
    {"a comment beginning > is a TH-D7 status", "W1ABC>S3PU5Z:`r(:nPb>/>Hi there",
     R(kHead + "3305.5 N/08612.30W>270/025/TH-D7/M2/In Service"), ">TH-D7:>Hi there", ""},
    {"Old-b takes no table character", "W1ABC>S3PU5Z:\x1cr(:nPb>\\rest",
     R(kHead + "3305.5 N/08612.30W>270/025/Old-b/M2/In Service"), ">Mic-e: \\rest", ""},
    {"Old-E takes its table character", "W1ABC>S3PU5Z:'r(:nPb>\\rest",
     R(kHead + "3305.5 N\\08612.30W>270/025/Old-E/M2/In Service"), ">Mic-e: rest", ""},
    {"an empty comment still gets its prefix", "W1ABC>S3PU5Z:`r(:nPb>/",
     R(kHead + "3305.5 N/08612.30W>270/025/Mic-E/M2/In Service"), ">Mic-e: ", ""},
};

class MicECases : public DecodeTest, public ::testing::WithParamInterface<MicECase> {};

TEST_P(MicECases, RecordHeardLineAndTelemetry) {
  const auto& c = GetParam();
  Feed(c.line);
  EXPECT_EQ(Record("W1ABC"), c.record);
  // The fixture is fresh for each case, so W1ABC is still unknown and gets a new slot.
  EXPECT_EQ(Trace(), "New:");
  // Call, stamp and a blank take 17 columns, so the text starts in column 18.
  std::string heard = R("W1ABC     221200 " + c.heard);
  EXPECT_EQ(Heard("W1ABC"), heard);
  // The comment is a status text: it goes to the log after the telemetry line.
  EXPECT_EQ(NewestStatus(), heard);
  if (c.telemetry.empty()) {
    EXPECT_EQ(p.core.StatusCount, 1);
  } else {
    ASSERT_EQ(p.core.StatusCount, 2);
    EXPECT_EQ(p.core.StatusLines[1], R("W1ABC     221200 " + c.telemetry));
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, MicECases, ::testing::ValuesIn(kMicECases), vorntest::CaseName{});

TEST_F(DecodeTest, MicEEmergencyRaisesTheAlarm) {
  // Plain digits in the first three places leave all three message bits at 0, which is M7, the
  // emergency; S3P in the cases above gives 101, which is M2.
  Feed("W1ABC>331U5Z:`r(:nPb>/Help");
  int slot = Slot("W1ABC");
  EXPECT_EQ(p.core.AlarmStation, slot);
  EXPECT_EQ(Record("W1ABC"), R("W1ABC    A/221200z3315.5 N/08612.30W>270/025/Mic-E/M7/EMERGENCY!"));
}

TEST_F(DecodeTest, MicETelemetryEqualToTheNewestStatusLineIsNotLoggedAgain) {
  Feed("W1ABC>S3PU5Z:`r(:nPb>/`0A1F");
  Feed("W1ABC>S3PU5Z:`r(:nPb>/`0A1F");
  // The second report's telemetry differs from the newest status line (the comment), so it
  // is logged again; the unchanged comment is not.
  ASSERT_EQ(p.core.StatusCount, 3);
  EXPECT_EQ(core::Mid(p.core.StatusLines[3], 18, 25), "T#MIC,010,---,031,---,---");
  Feed("W1XYZ>S3PU5Z:`r(:nPb>/`0A1F");
  ASSERT_EQ(p.core.StatusCount, 4);
  EXPECT_EQ(p.core.StatusLines[4], R("W1XYZ     221200 >Mic-e: "));
}

}  // namespace
}  // namespace vorntest
