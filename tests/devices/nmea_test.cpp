/*
 * Feeds GPS sentences through the same path as radio lines and checks the records, traces and
 * pending state they leave. An own GGA or GLL makes a pending record, which a VTG completes with
 * course and speed or the main loop's pass plots alone once the wait is over; an own RMC goes
 * straight into the own record. Because a pending fix outlives its line, tests that feed several
 * sentences clear it or let it run out in between. Others drive the serial ports through FakePort,
 * and the last two replay receiver logs, skipped when the corpora are absent.
 */
#include "devices/nmea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/main_loop.h"
#include "core/files.h"
#include "decode/decode_fixture.h"

namespace vorntest {
namespace {

using core::Mid;

// The records cut digits instead of rounding: 4807.038 becomes 4807.03 and course 054.7 becomes
// 054. The altitude is turned into feet, 545.4 m x 3.2808 = 1789. RMC gives speed before course,
// the record course before speed.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kVtg = "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

class Nmea : public DecodeTest {
 protected:
  Nmea() { p.config.GpsPortMode = -1; }
  // The main loop's pass, which plots a fix whose companion did not come.
  void Pass() { app::MainLoopPass(p); }
  // A reference to the live record: copy it to compare before and after a line.
  const std::string& Own() { return p.core.Stations[0]; }
};

// The stamp 221235z takes its day from the station clock and its hour and minute from the
// sentence. The fix is still held back after 2.0 seconds and plotted at 2.4.
TEST_F(Nmea, OwnGgaWaitsForItsVtgAndIsPlottedAfterTheCompanionTime) {
  Feed(kGga);
  const std::string expected =
      R("N0CALL    @221235z4807.03N/01131.00E-GGA/NUL/VORN/good GGA FIX/A=001789");
  EXPECT_EQ(p.devices.GpsPendingRecord, expected);
  EXPECT_EQ(Own(), kOwnRecord);
  Wait(2.0);
  Pass();
  EXPECT_EQ(Own(), kOwnRecord);
  Wait(0.4);
  Pass();
  EXPECT_EQ(Own(), expected);
  EXPECT_FALSE(p.devices.GpsPending);
  EXPECT_EQ(p.core.GpsPendingSlot, -1);
}

TEST_F(Nmea, VtgWithinItsTimeCompletesThePendingRecord) {
  Feed(kGga);
  Wait(1.0);
  Feed(kVtg);
  EXPECT_EQ(Mid(Own(), 38, 7), "054/005");
  EXPECT_EQ(Mid(Own(), 19, 18), "4807.03N/01131.00E");
  EXPECT_EQ(p.devices.OwnHeading, 54);
  EXPECT_EQ(Trace(), "LN2:");
  EXPECT_EQ(Mid(t.RowText(4, kFramed), 2, 11), "054 @ 5 MPH");
  EXPECT_EQ(p.core.GpsPendingSlot, -1);

  // Too late: the record is plotted by the main loop without course and speed, and slow
  // speeds leave the heading alone.
  p.devices.OwnHeading = 7;
  Feed(kGga);
  Wait(2.25);
  Feed("$GPVTG,054.7,T,034.4,M,001.5,N,002.8,K");
  EXPECT_EQ(p.devices.OwnHeading, 7);
  Wait(0.2);
  Pass();
  EXPECT_EQ(Mid(Own(), 38, 7), "GGA/NUL");
}

// Fix quality 0 changes the text but keeps the altitude. A sentence that ends after the satellite
// count gets no altitude, and one given in 'f' is taken as feet without conversion.
TEST_F(Nmea, GgaFixTextsAndAltitudeSentences) {
  struct Case {
    std::string line;
    std::string tail;  // from column 45
  } cases[] = {
      {"$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*47",
       "/VORN/Last gps fix/A=001789"},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08", "/VORN/PACCOMM  3.1"},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,120,f,46.9,M", "/VORN/good GGA FIX/A=000120"},
  };
  for (const auto& c : cases) {
    p.core.Stations[0] = kOwnRecord;
    p.devices.GpsPending = false;
    Feed(c.line);
    EXPECT_EQ(core::RTrim(Mid(p.devices.GpsPendingRecord, 45)), c.tail) << c.line;
  }
  p.devices.GpsPending = false;
  // This sentence writes the altitude into the own record at once, with nothing pending: 246 feet
  // as it stands, and 75 m x 3.2808 = 246. The record is reset each time so that the second line
  // cannot pass on the first one's result.
  for (const char* line : {"$PGRMZ,246,f,3", "$PGRMZ,75,M,3"}) {
    p.core.Stations[0] = kOwnRecord;
    Feed(line);
    EXPECT_EQ(Mid(Own(), 63, 9), "/A=000246") << line;
  }
}

// With 7 the own RMC is ignored while the one in a packet still counts; with -7 the own GGA is
// ignored and the RMC taken.
TEST_F(Nmea, SentenceChoiceAppliesToTheOwnGpsOnly) {
  p.config.GpsSentence = 7;
  Feed(kRmc);
  EXPECT_EQ(Own(), kOwnRecord);
  Feed("W1ABC>APVORN:" + kRmc);
  EXPECT_EQ(Mid(Record("W1ABC"), 19, 8), "4807.03N");

  p.config.GpsSentence = -7;
  Feed(kGga);
  EXPECT_FALSE(p.devices.GpsPending);
  Feed(kRmc);
  EXPECT_EQ(Mid(Own(), 11, 26), "@221235z4807.03N/01131.00E");
  EXPECT_EQ(Mid(Own(), 38, 7), "084/022");
  EXPECT_EQ(p.devices.OwnHeading, 84);
}

TEST_F(Nmea, RmcHeardInAPacketIsMarkedRawAndAVoidFixIsStillPlotted) {
  Feed("W1ABC>APVORN:$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
  std::string record = Record("W1ABC");
  EXPECT_EQ(Mid(record, 11, 8), "/221235z");
  EXPECT_EQ(Mid(record, 45, 5), "/raw*");
  EXPECT_EQ(core::RTrim(Mid(record, 50)), "/old RMC fix");
  EXPECT_EQ(Mid(record, 19, 18), "4807.03N/01131.00E");
  // A heard sentence never turns the own heading; the own compass does.
  EXPECT_EQ(p.devices.OwnHeading, 0);
  Feed("W1ABC>APVORN:$HCHDM,238,M");
  EXPECT_EQ(p.devices.OwnHeading, 0);
  Feed("$HCHDM,238,M");
  EXPECT_EQ(p.devices.OwnHeading, 238);
  EXPECT_EQ(Mid(Own(), 38, 3), "238");
}

// A call with control characters keeps them in the table's call columns only: the station is
// found again by its call, so a second sentence finds its slot instead of making another.
TEST_F(Nmea, ASentenceFromACallWithControlCharactersKeepsOneSlot) {
  // The length is given because the call contains a NUL, where a plain C string would end. It must
  // be recounted whenever the text changes: 22 characters up to the colon and 60 of sentence.
  const std::string line(
      "3\x01\0GPS>APVORN,WIDE1-1:$GPRMC,180530,A,3910.50,N,07650.20,W,012.0,045.0,221226,,*0D", 82);
  Feed(line);
  int count = p.core.StationCount;
  Feed(line);
  EXPECT_EQ(p.core.StationCount, count);
}

// The sentence's own time, 22:54, is not used: the stamp is the station clock's 12:00.
TEST_F(Nmea, LoranGllIsNamedSo) {
  Feed("$LCGLL,4916.45,N,12311.12,W,225444,A");
  EXPECT_EQ(Trace(), "LOR:");
  EXPECT_EQ(core::RTrim(Mid(p.devices.GpsPendingRecord, 38)), "GLL/NUL/VORN/Last LOR fix");
  EXPECT_EQ(Mid(p.devices.GpsPendingRecord, 11, 8), "@221200z");
}

// Everything a former line could have left is cleared first. The 3 seconds and the pass afterwards
// would plot a fix wrongly left pending.
TEST_F(Nmea, DamagedSentencesNeverMakeARecord) {
  const std::string nul_line = std::string("$GPGGA,123519,4807.0") + '\0' + "38,N,01131.000,E,1,08";
  for (const std::string& line : {
           std::string("$GPGGA,001901.00,,,,,0,00,99.99,,,,,,*6F"),
           std::string("$GPRMC,,V,,,,,,,,,,N*53"),
           std::string("$IIWPL,A,N,12311.12,W,NAME*3D"),
           std::string("$GPGGA,123519,A,N,01131.000,E,1,08"),
           std::string("$GPGSA,A,3,,,,*1E$GPRMC,123519,A,4807.038,N,011"),
           std::string("$GPN,00000.0000,E,1,08"),
           std::string("$GPGGA,123519,4807.038,X,01131.000,E,1,08"),
           std::string("$GPGGA"),
           nul_line,
       }) {
    p.devices.GpsPending = false;
    p.devices.GpsPendingRecord.clear();
    p.core.NewRecord.clear();
    Feed(line);
    EXPECT_EQ(Own(), kOwnRecord) << line;
    EXPECT_TRUE(p.devices.GpsPendingRecord.empty()) << line;
    Wait(3);
    Pass();
    EXPECT_EQ(Own(), kOwnRecord) << line;
  }
}

// The file is named after the clock, hour and minute with the day as its extension. Each line is
// the call padded to nine columns, then the sentence. The GSV gives no position and is left out;
// the VTG is written because it completes the GGA before it.
TEST_F(Nmea, CaptureFileTakesEachSentenceThatGaveAPositionOrCompletedAFix) {
  p.platform.Disk().MakeDirectory("LOGS");
  devices::ToggleNmeaCapture(p);
  ASSERT_TRUE(p.config.NmeaCapture);
  EXPECT_EQ(p.config.NmeaCaptureName, "logs\\NMEA1200.22");
  Feed(kGga);
  Feed("$GPGSV,3,1,12,17,72,207,32*7B");
  Feed(kVtg);
  devices::ToggleNmeaCapture(p);
  EXPECT_FALSE(p.config.NmeaCapture);
  EXPECT_EQ(t.ReadFile("logs\\NMEA1200.22"), "N0CALL   " + kGga + "\r\nN0CALL   " + kVtg + "\r\n");
}

// The request serves one sentence and is then back at 0. The first fix is plotted before it, so
// the second GGA starts afresh.
TEST_F(Nmea, TheClockIsSetOnlyWhenAsked) {
  Feed(kGga);
  EXPECT_EQ(p.platform.TimeText(), "12:00:00");
  Wait(3);
  Pass();
  devices::RequestGpsTimeSync(p);
  Feed(kGga);
  // Hour kept, minutes and seconds from the GPS (the Morse "OK" takes its time after).
  EXPECT_EQ(core::Left(p.platform.TimeText(), 5), "12:35");
  EXPECT_EQ(p.devices.GpsTimeSync, 0);
}

// The first read ends in the middle of the VTG, so the port reader has to keep the partial line
// until the rest arrives on the next tick.
TEST_F(Nmea, GpsOnTheSecondPortIsReadAsItArrives) {
  p.config.GpsPortMode = 0;
  p.radio.GpsOnPort2 = core::kOn;
  auto port = std::make_shared<FakePort::Shared>();
  p.radio.Port2Device = std::make_unique<FakePort>(port);
  port->input = kGga + "\r\n$GPVTG,054.7,T,034.4";
  devices::GpsTick(p);
  EXPECT_TRUE(p.devices.GpsPending);
  port->input = ",M,005.5,N,010.2,K\r\n";
  devices::GpsTick(p);
  EXPECT_EQ(Mid(Own(), 19, 26), "4807.03N/01131.00E-054/005");
  // GPS input turned off: lines are read and dropped.
  p.devices.GpsOff = core::kOn;
  port->input = "$GPRMC,123519,A,3900.000,N,07700.000,W,022.4,084.4,230394,003.1,W*6A\r\n";
  devices::GpsTick(p);
  EXPECT_EQ(Mid(Own(), 19, 8), "4807.03N");
}

// With a period of 60 the line goes to the GPS at 0 seconds and comes back with the fix. It stays
// with the TNC at 30, goes over again at 61, and is taken back at 67 because nothing was heard.
TEST_F(Nmea, SharedPortIsHandedToTheGpsAndBackAfterAFix) {
  p.config.HspGps = -1;
  p.config.GpsPeriod = 60;
  auto tnc = std::make_shared<FakePort::Shared>();
  p.radio.TncDevice = std::make_unique<FakePort>(tnc);
  devices::GpsTick(p);
  EXPECT_FALSE(tnc->dtr);  // the GPS has the line
  Feed(kRmc);
  EXPECT_TRUE(tnc->dtr);
  EXPECT_EQ(Mid(Own(), 19, 8), "4807.03N");
  // Not again before the period; then a GPS that stays silent is given up.
  Wait(30);
  devices::GpsTick(p);
  EXPECT_TRUE(tnc->dtr);
  Wait(31);
  devices::GpsTick(p);
  EXPECT_FALSE(tnc->dtr);
  Wait(6);
  devices::GpsTick(p);
  EXPECT_TRUE(tnc->dtr);
}

// Columns count from 1. From the comma in column 7 the scanner moves to 8, where the field starts,
// and reports an error if another comma stands there. With no comma the column stays; a start
// beyond the line comes back as 1.
TEST(NmeaFields, ScannerMarksMissingAndEmptyFields) {
  TestProgram t(false);
  Program& p = t.program();
  struct Case {
    std::string line;
    int from, to;
    bool error;
  } cases[] = {
      {"$GPGGA,1,2", 7, 8, false},
      {"$GPGGA,,2", 7, 8, true},
      {"$GPGGA", 7, 7, true},
      {"$GPGGA,1", 200, 1, true},
  };
  for (const auto& c : cases) {
    int column = c.from;
    bool error = false;
    devices::NextField(p, c.line, column, error);
    EXPECT_EQ(column, c.to) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
  EXPECT_EQ(p.core.PacketTrace, "NoComma?");
}

// The real receiver logs with their reference decoding: every record made from a sentence
// keeps the position of the reference's next fix, to the record's hundredths of a minute.
double JsonNumber(const std::string& line, const std::string& key) {
  std::smatch m;
  // The key goes into the pattern unescaped, so it must hold no regex characters. A key not found
  // gives NAN, which the caller skips.
  std::regex re("\"" + key + "\":(-?[0-9.]+)");
  return std::regex_search(line, m, re) ? std::stod(m[1]) : NAN;
}

TEST_F(Nmea, RealReceiverLogsAgreeWithTheirReferenceDecoding) {
  auto dir = CorporaDir() / "nmea";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpora";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".chk") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      while (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    p.core.Stations[0] = kOwnRecord;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.empty() || line[0] != '$') continue;
      std::string type = Mid(line, 4, 3);
      // Each sentence is judged alone, so no fix from an earlier one may still be pending.
      p.devices.GpsPending = false;
      p.core.GpsPendingSlot = -1;
      p.core.GpsPendingTime = 0;
      p.devices.GpsPendingRecord.clear();
      std::string before = Own();
      Feed(line);
      std::string record = type == "RMC" ? Own() : p.devices.GpsPendingRecord;
      // An RMC that leaves the own record as it was does not count as made, so a repeated fix is
      // not compared again.
      bool made = type == "RMC" ? record != before : !record.empty();
      // The reference reports the fix of a cycle after its sentences: the next TPV.
      double lat = NAN, lon = NAN;
      // The search ends at the first TPV even if it has no position; the sentence is then skipped,
      // not compared with a later fix.
      for (size_t j = i + 1; j < lines.size(); ++j)
        if (lines[j].find("\"class\":\"TPV\"") != std::string::npos) {
          lat = JsonNumber(lines[j], "lat");
          lon = JsonNumber(lines[j], "lon");
          break;
        }
      // A void sentence's stale position has no reference fix to agree with.
      if (!made || std::isnan(lat)) continue;
      // Cutting to hundredths loses less than 0.01 minute, as 4807.038 to 4807.03 loses 0.008, so
      // the tolerance is that much and a little over, in degrees.
      auto pos = core::RecordLatLon(record);
      // Our latitude is north positive, longitude west positive; the record cuts minutes.
      EXPECT_NEAR(pos.lat, lat, 0.0101 / 60) << entry.path().filename() << ": " << line;
      EXPECT_NEAR(pos.lon, -lon, 0.0101 / 60) << entry.path().filename() << ": " << line;
      ++checked;
    }
  }
  // Guards against a run that passes because hardly anything was compared.
  EXPECT_GT(checked, 100);
}

TEST_F(Nmea, LogsWithoutReferenceNeverCrashOrPlotGarbage) {
  auto dir = CorporaDir() / "nmea";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpora";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".chk" || entry.path().extension() == ".md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::string line;
    for (char c : all) {
      // CR and LF each end a line. After CRLF the second finds the line empty and feeds nothing,
      // but the clock still moves on, so an unpaired fix gets its turn to be plotted.
      if (c != '\r' && c != '\n') {
        line += c;
        continue;
      }
      if (!line.empty()) Feed(line);
      line.clear();
      Wait(0.5);
      Pass();
      // Whatever was plotted is a position in the record's form.
      auto pos = core::RecordLatLon(Own());
      EXPECT_LE(std::fabs(pos.lat), 90) << name;
      EXPECT_LE(std::fabs(pos.lon), 180) << name;
      std::string lat = Mid(Own(), 19, 8), lon = Mid(Own(), 28, 9);
      EXPECT_TRUE(std::regex_match(lat, std::regex("[0-9]{4}\\.[0-9]{2}[NS]"))) << name << lat;
      EXPECT_TRUE(std::regex_match(lon, std::regex("[0-9]{5}\\.[0-9]{2}[EW]"))) << name << lon;
    }
  }
}

}  // namespace
}  // namespace vorntest
