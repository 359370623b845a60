// The telemetry page: rows from the telemetry lines of the status log, the definitions with
// their defaults, and definitions pooled from every station's messages and the own lines.

#include "decode/telemetry.h"

#include <gtest/gtest.h>

#include "decode/decode_fixture.h"

namespace {

using core::Mid;
using core::RTrim;
using vorntest::DecodeTest;

class TelemetryTest : public DecodeTest {
 protected:
  void Status(const std::string& line) { core::AddStatusLine(p, line); }
  std::string Row(int row) { return t.RowText(row, vorntest::kFramed); }
};

TEST_F(TelemetryTest, DefaultsShowAMicELine) {
  Status("Q3VAN-9   221200 T#MIC,010,---,031,---,---");
  decode::TelemetryPage(p, 1);
  EXPECT_EQ(p.core.CurPage, "TLM");
  EXPECT_EQ(RTrim(Mid(Row(2), 3, 70)), " VORN TELEMETRY FOR the VORN Mic-Encoder");
  EXPECT_EQ(Mid(Row(4), 1, 41), "CALL   SER TIME Battery DIGI>1 Temp  Rate");
  EXPECT_EQ(Mid(Row(5), 17, 20), ".1volts SSID=0 Deg F");
  EXPECT_EQ(Mid(Row(6), 1, 30), "------ --- ---- ------- ------");
  const std::string row = Row(7);
  EXPECT_EQ(Mid(row, 1, 15), "Q3VAN- MIC 1200");
  EXPECT_EQ(Mid(row, 16, 8), "  10    ");  // channel 1
  EXPECT_EQ(Mid(row, 24, 7), "  0    ");   // "---" reads as 0
  EXPECT_EQ(Mid(row, 31, 6), "  31  ");
  // No bits in a Mic-E line: none matches its sense.
  EXPECT_EQ(Mid(row, 49, 6), "...   ");
}

TEST_F(TelemetryTest, DefinitionsFromAnyStationApplyToEveryReport) {
  Feed("Q3TLM>APVORN::Q3TLM    :PARM.Volts,Temp,Wind,Rain,Light,Door,B2,B3,B4,B5,B6,B7,B8{3");
  Feed("Q3TLM>APVORN::Q3TLM    :UNIT.V,F,mph,in,lux,open{4");
  Feed("Q3TLM>APVORN::Q3TLM    :EQNS.0,.1,0,0,1,-40,0,1,0,0,1,0,2,0,0{5");
  Feed("Q3TLM>APVORN::Q3TLM    :BITS.10000000,Weather shack{5");
  Status("Q3OTH     221201 T#101,125,120,250,000,003,10000000");
  decode::TelemetryPage(p, 1);
  EXPECT_EQ(RTrim(Mid(Row(2), 3, 70)), " VORN TELEMETRY FOR Weather shack");
  EXPECT_EQ(Mid(Row(4), 17, 15), "Volts   Temp   ");
  EXPECT_EQ(Mid(Row(5), 17, 15), "V       F      ");
  const std::string row = Row(7);
  EXPECT_EQ(Mid(row, 1, 15), "Q3OTH  101 1201");
  EXPECT_EQ(Mid(row, 16, 8), "  12.5  ");  // .1 x 125
  EXPECT_EQ(Mid(row, 24, 7), "  80   ");   // 120 - 40
  EXPECT_EQ(Mid(row, 43, 5), "  18 ");     // 2 x 3 squared
  // Bit 1 is on in its sense and shows its label; the other bits "on" means 0.
  EXPECT_EQ(Mid(row, 49, 6), "open  ");
  EXPECT_EQ(Mid(row, 55, 5), "open ");  // the last unit repeats for the missing labels

  // The own outgoing definitions win; "{12" is a number of two characters and stays.
  p.config.OutCount = 1;
  p.config.OutLines[1] = "To N0CALL   :BITS.11111111,Own title{12";
  decode::TelemetryPage(p, 1);
  EXPECT_EQ(RTrim(Mid(Row(2), 3, 70)), " VORN TELEMETRY FOR Own title{12");
}

TEST_F(TelemetryTest, OnlyWholeTelemetryLinesAndAsManyAsTheScreenHolds) {
  Status("Q3BAD     221200 T#001 no comma here");
  for (int i = 1; i <= 20; ++i)
    Status("Q3T" + core::TwoDigits(i) + "     221200 T#0" + core::TwoDigits(i) +
           ",001,002,003,004,005,11111111");
  Status("Q3STA     221200 >status text");
  decode::TelemetryPage(p, 1);
  EXPECT_EQ(Mid(Row(7), 1, 6), "Q3T20 ");
  EXPECT_EQ(Mid(Row(22), 1, 6), "Q3T05 ");
  EXPECT_EQ(RTrim(Row(23)), "");
  p.core.ScreenRows = 43;
  decode::TelemetryPage(p, 1);
  EXPECT_EQ(Mid(t.RowText(26, {.cell = 8, .frame_edges = true}), 1, 6), "Q3T01 ");
  EXPECT_EQ(RTrim(t.RowText(27, {.cell = 8, .frame_edges = true})), "");
}

}  // namespace
