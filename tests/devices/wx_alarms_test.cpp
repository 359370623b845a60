/*
 * Tests the import of METAR and TAF reports into site records, the weather alarm check, the
 * weather menu keys and the drawing of wind vectors. A test fills the station table by slot,
 * queues the keystrokes a command will read, and only then calls the command, since the keys must
 * be waiting when it prompts. Results are read back from fixed 1-based columns of the 80-column
 * records, from the settings or from the screen. The alarm check is also compared with a second,
 * plainer reading of the same rules on random reports.
 */
#include "devices/wx_alarms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "decode/decode_fixture.h"
#include "devices/metar.h"

namespace vorntest {
namespace {

using core::Mid;

const std::string kKden = "METAR KDEN 211753Z 27015KT 10SM FEW080 15/M02 A3002 RMK AO2 SLP123";

class WxCommands : public DecodeTest {
 protected:
  // The map centre equals the position used in the reports here: 3858.80N is 38 + 58.80/60 = 38.98
  // and 07629.40W is 76.49, with west counted as positive. A report without an offset is therefore
  // at distance zero.
  WxCommands() {
    p.maps.ViewLat = 38.98f;
    p.maps.ViewLon = 76.49f;
  }
  // A weather site: the identifier without its first letter, symbol "W".
  int Site(const std::string& id) {
    auto& s = p.core;
    s.StationCount += 1;
    // The seven blanks fill a three-letter identifier to ten columns, which puts ">" at column 11,
    // the time at 12 and the symbol at 37. An identifier of another length would shift them all.
    s.Stations[static_cast<size_t>(s.StationCount)] = R(id + "       >221000z3950.00N/10450.00WW");
    return s.StationCount;
  }
  std::string Comment(int slot) { return core::RTrim(Mid(p.core.Stations[slot], 38)); }
  // The test keeps a share of the port's state, so it can still read what was written after the
  // program has taken ownership of the port itself.
  std::shared_ptr<FakePort::Shared> Tnc() {
    auto shared = std::make_shared<FakePort::Shared>();
    p.radio.TncDevice = std::make_unique<FakePort>(shared);
    return shared;
  }
  // A weather report near the map centre, as decoding lays it out (16 blanks, the info).
  static std::string Report(const std::string& weather, double lat_offset = 0) {
    std::string lat = core::FixedNumber(38 + lat_offset, 2) + "58.80N";
    // The 16 blanks and ":!" put the latitude at column 19 and the weather at 38. In
    // "225/005g010t100" the slash then falls at 41, the speed at 42 and "t" at 49, where the alarm
    // check looks for them.
    return std::string(16, ' ') + ":!" + lat + "/07629.40W_" + weather;
  }
  // Starts from colour 1, so a result of 1 means the check left the colour alone and 12 means an
  // alarm.
  int Colour(const std::string& text) {
    int colour = 1;
    devices::WxAlarmCheck(p, text, colour);
    return colour;
  }
};

TEST_F(WxCommands, MetarLinesUpdateTheirSites) {
  int den = Site("DEN");
  int jfk = Site("JFK");
  int other = Site("XYZ");
  std::string untouched = p.core.Stations[other];
  t.WriteFile("METAR.TXT", kKden +
                               "\r\n"
                               "METAR KJFK 211751Z 27015G25KT 10SM M05/M13 A3002\r\n"
                               "TAF KJFK 211730Z 2118/2224 27015KT P6SM\r\n"
                               "METAR QQQQ 081354Z=\r\n");
  // Enter alone takes the file METAR.TXT.
  t.Type("\r");
  devices::ImportMetar(p);
  EXPECT_EQ(Mid(p.core.Stations[den], 12, 7), "211753Z");
  // 15 knots are 17.3 mph, 15 C is 59 F, and the digits after "b" end in the 123 of SLP123. The
  // A3002 group is not used for them.
  EXPECT_EQ(Comment(den), "270/017t059d029b0123/METAR");
  EXPECT_EQ(Mid(Heard("DEN"), 18, 20), "10SM FEW080 15/M02 A");
  // The TAF is the last line for JFK: its wind group lies too far along.
  EXPECT_EQ(Comment(jfk), "no windt...d.../TAF K");
  EXPECT_EQ(p.core.Stations[other], untouched);
  // The total counts reports taken, not distinct sites: KJFK adds one METAR and one TAF, while
  // QQQQ has no site and adds nothing.
  EXPECT_EQ(core::RTrim(Mid(t.RowText(p.core.ScreenRows - 1, kFramed), 2)),
            "pdated 3 stations on P-List with 2 METARs and 1 TAFs.");

  // A gust group: the sustained speed and its direction.
  t.WriteFile("GUST.TXT", "METAR KJFK 211751Z 27015G25KT 10SM M05/M13 A3002\r\n");
  t.Type("gust.txt\r");
  devices::ImportMetar(p);
  EXPECT_EQ(Comment(jfk), "270/017t023d009/METAR");
}

TEST_F(WxCommands, MetarTemperatures) {
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {{" 15", "059"}, {"M02", "029"}, {"M05", "023"}, {"M40", "-40"}, {"00/", "032"}};
  // "M" marks a minus. The result stays three characters wide, so at -40 the sign takes the place
  // of the leading zero.
  for (const auto& c : cases) EXPECT_EQ(devices::MetarTemp(c.field, 1), c.text) << c.field;
}

TEST_F(WxCommands, CollectivesAndAmendedTafs) {
  int sps = Site("SPS");
  int mia = Site("MIA");
  int jfk = Site("JFK");
  // In these bulletins the type stands on a line of its own and holds for the reports below it,
  // which begin directly with the station. The indented line continues the KSPS report and must
  // not count as another one.
  auto counts = devices::ImportMetarLines(
      p, {"\x01", "SAUS70 KWBC 081400", "METAR",
          "KSPS 081352Z 10015KT 10SM TSGRRA BKN022CB BKN050 BKN200 25/16 A2967 RMK AO2",
          "     TSB38RAB25GRB49 SLP036=", "KMIA 081403Z 16032G45KT 1/2SM +FC +TSRA BR SCT005",
          "\x03", "TAF AMD", "KJFK 251341Z 2514/2618 05006KT P6SM BKN018"});
  EXPECT_EQ(counts.metars, 2);
  EXPECT_EQ(counts.tafs, 1);
  EXPECT_EQ(Mid(Comment(sps), 1, 7), "100/017");
  // 32 knots are 36.8 mph, written as 036: the fraction is dropped, not rounded. The gust of 45
  // plays no part.
  EXPECT_EQ(Mid(Comment(mia), 1, 7), "160/036");
  EXPECT_EQ(Mid(p.core.Stations[jfk], 12, 7), "251341Z");
}

TEST_F(WxCommands, RealBulletinsImportWithoutHarm) {
  auto dir = CorporaDir() / "metar";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpora";
  // Sites named in the bulletins, in both of their shapes.
  std::map<std::string, int> sites;
  for (const char* id : {"SPS", "ALO", "MIA", "NZY", "JFK", "HPN", "KJK", "FBA", "MWN", "UCL"})
    sites[id] = Site(id);
  std::map<std::string, std::string> before;
  for (const auto& [id, slot] : sites) before[id] = p.core.Stations[slot];
  int taken = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    // The file is copied byte for byte and then read through the program's own disk layer, so its
    // line splitting is tested on the real line ends too.
    t.WriteFile("METAR.TXT", [&] {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }());
    auto counts = [&] {
      std::vector<std::string> lines;
      p.platform.Disk().ReadLines("METAR.TXT", lines);
      return devices::ImportMetarLines(p, lines);
    }();
    taken += counts.metars + counts.tafs;
  }
  EXPECT_GT(taken, 10);
  for (const auto& [id, slot] : sites) {
    const std::string& record = p.core.Stations[slot];
    EXPECT_NE(record, before[id]) << id;
    EXPECT_EQ(record.size(), 80u) << id;
    for (char c : record) EXPECT_GE(static_cast<unsigned char>(c), 32) << id;
  }
  // The bound is inclusive because entry 0 of the heard list is in use as well.
  for (int i = 0; i <= p.core.HeardCount; ++i)
    for (char c : p.core.Heard[i]) EXPECT_GE(static_cast<unsigned char>(c), 32);
}

TEST_F(WxCommands, AlarmLimitsAndRange) {
  auto& limits = p.config.WxAlarmLimits;
  // In order: high temperature (reached), low temperature (gone below), rain (reached), wind speed
  // (reached, 0 turns it off) and range.
  limits = {100, -99, 99, 0, 1024};
  EXPECT_EQ(Colour(Report("225/005g010t100r000p012")), 12);
  EXPECT_EQ(Colour(Report("225/005g010T100r000p012")), 12);  // field letters in either case
  EXPECT_EQ(Colour(Report("225/005g010t099r000p012")), 1);
  EXPECT_EQ(Colour(Report("225/005g010t...r000p012")), 1);
  limits[1] = 32;
  EXPECT_EQ(Colour(Report("225/005g010t031r000p012")), 12);
  limits = {999, -99, 5, 40, 1024};
  EXPECT_EQ(Colour(Report("225/040g045t050r000p012")), 12);
  // The gust of 45 is above the limit of 40, but only the sustained 39 is compared.
  EXPECT_EQ(Colour(Report("225/039g045t050r000p012")), 1);
  EXPECT_EQ(Colour(Report("225/005g010t050r050p012")), 12);  // five tenths of rain
  EXPECT_EQ(Colour(Report("225/005g010t050R050p012")), 12);
  // Rain is compared by the first two digits after "r": 049 reads as 4 and stays under the limit
  // of 5, while 050 reads as 5 and meets it.
  EXPECT_EQ(Colour(Report("225/005g010t050r049p012")), 1);
  // The range: 1024 miles reach about 17 degrees from the map centre.
  limits = {100, -99, 99, 0, 1024};
  EXPECT_EQ(Colour(Report("225/005g010t100r000p012", 17)), 12);
  EXPECT_EQ(Colour(Report("225/005g010t100r000p012", 18)), 1);
}

// The alarm test read with the text kit's searches and Val, which the check must agree with.
int PlainAlarmColour(const Program& p, std::string_view text, int colour) {
  using core::MidView;
  const auto& limits = p.config.WxAlarmLimits;
  // A field counts as a number when it starts with a digit or with a minus and a digit. Without
  // this test Val would turn "..." into 0, which could pass for a temperature below the low limit.
  auto number = [](std::string_view field) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !field.empty() &&
           (digit(field[0]) || (field[0] == '-' && field.size() > 1 && digit(field[1])));
  };
  bool alarm = false;
  int t = core::InStrAnyCase(text, 'T', 46);
  // A "t" beyond column 52 is not taken as the temperature field.
  if (t > 0 && t <= 52 && number(MidView(text, t + 1, 3))) {
    double temperature = core::Val(MidView(text, t + 1, 3));
    alarm = temperature >= limits[0] || temperature < limits[1];
  }
  if (limits[3] != 0 && MidView(text, 41, 1) == "/" && number(MidView(text, 42, 3)))
    alarm = alarm || core::Val(MidView(text, 42, 3)) >= limits[3];
  int r = core::InStrAnyCase(text, 'R', 50);
  if (r > 0 && r < 62 && number(MidView(text, r + 1, 2)))
    alarm = alarm || core::Val(MidView(text, r + 1, 2)) >= limits[2];
  return alarm ? 12 : colour;
}

TEST_F(WxCommands, AlarmCheckAgreesWithThePlainReadingOnAnyReport) {
  std::mt19937 random(5150);
  const std::string chars = "0123456789 -.+tTrRgG/xe";
  const std::vector<std::string> reports = {"225/005g010t100r000p012", "090/045g050t-05r012",
                                            "000/000g000t050R100",     ".../...g...t...r...",
                                            "225/005g010T1.5r5",       "270/17 g 9t 5 r 3"};
  for (int i = 0; i < 20000; ++i) {
    std::string weather = reports[random() % reports.size()];
    for (int k = 0, n = static_cast<int>(random() % 4); k < n; ++k)
      weather[random() % weather.size()] = chars[random() % chars.size()];
    // Leading blanks move all fields along. The fixed part is 36 columns long, so one blank brings
    // the slash of "225/005" to column 41, where the wind test applies.
    if (random() % 3 == 0) weather = std::string(random() % 6, ' ') + weather;
    std::string record = "K1ABC    >221000z3858.80N/07629.40W_" + weather;
    if (random() % 2 == 0) record = core::PadTo(record, 80);
    // Lengths of 40 to 64 cut a record in the middle of a field; an unpadded record shorter than
    // that is extended with zero bytes.
    if (random() % 5 == 0) record.resize(40 + random() % 25);
    auto limit = [&](int lowest, int span) {
      return lowest + static_cast<double>(random() % span) / 2;
    };
    // Limits in half steps fall both on and between the whole readings, which tests the
    // boundaries. The wind limit is 0, 20 or 40, so it is off about a third of the time.
    p.config.WxAlarmLimits = {limit(-10, 240), limit(-20, 120), limit(0, 240),
                              static_cast<double>(random() % 3) * 20, 1024};
    int colour = 1;
    // The position passed is the map centre, so the range never decides the outcome.
    devices::WxAlarmCheck(p, record, 38.98, 76.49, colour);
    ASSERT_EQ(colour, PlainAlarmColour(p, record, 1)) << record;
  }
}

TEST_F(WxCommands, AlarmMenuSetsLimitsClearsTheAlarmAndRestartsTheRain) {
  auto& limits = p.config.WxAlarmLimits;
  t.Type("H100\r");
  devices::WeatherAlarms(p);
  EXPECT_EQ(limits[0], 100);
  t.Type("A500\r");
  devices::WeatherAlarms(p);
  EXPECT_EQ(limits[4], 500);
  p.devices.RainTenMinutes[7] = 3;
  t.Type("Z");
  devices::WeatherAlarms(p);
  EXPECT_EQ(p.devices.RainTenMinutes[7], devices::kRainTablesUnset);

  int slot = Site("DEN");
  auto table = p.core.Stations;
  t.Type("C");
  devices::WeatherAlarms(p);
  EXPECT_EQ(p.core.Stations, table);  // no alarm set: nothing changes
  core::SetMid(p.core.Stations[slot], core::rec::kFlag, "A");
  // The alarm is held in two places, the flag column of the record and this slot number, where -1
  // means none. Clearing must reset both.
  p.core.AlarmStation = slot;
  t.Type("C");
  devices::WeatherAlarms(p);
  EXPECT_EQ(Mid(p.core.Stations[slot], core::rec::kFlag, 1), " ");
  EXPECT_EQ(p.core.AlarmStation, -1);
}

TEST_F(WxCommands, EveryMenuEntryActs) {
  auto tnc = Tnc();
  auto menu = [&](const std::string& keys) {
    t.Type(keys);
    bool redraw = false;
    devices::WxMenu(p, redraw);
    return redraw;
  };
  // Metric units stay on for the rest of the test, which the manual entry further down relies on.
  EXPECT_TRUE(menu("M"));
  EXPECT_EQ(p.maps.MetricUnits, core::kOn);
  EXPECT_FALSE(menu("L"));
  EXPECT_EQ(p.config.WxLog, core::kOn);
  menu("Q");
  EXPECT_NE(tnc->written.find("?WX?"), std::string::npos);
  EXPECT_TRUE(menu("DJ"));
  EXPECT_EQ(p.config.JustWxAlways, core::kOn);
  EXPECT_TRUE(devices::WxDisplayMode(p));
  EXPECT_TRUE(menu("DN"));
  EXPECT_EQ(p.devices.CountyOutlines, core::kOn);
  EXPECT_FALSE(menu("DS"));
  EXPECT_FALSE(menu("DW"));
  // Manual entry is refused under the operator lock.
  p.config.OperatorLock = core::kOn;
  menu("E");
  EXPECT_EQ(p.core.Stations[0], kOwnRecord);
  p.config.OperatorLock = core::kOff;
  menu("E90\r5\r\r50\r\r\r\r\r");
  // 5 km/h is stored as 3 mph and 50 C as 122 F. The display converts back, 3 * 1.61 + 0.5 = 5.33,
  // and so shows 005 again.
  EXPECT_EQ(Mid(p.core.Stations[0], 37, 16), "_090/003g000t122");  // metric: km/h and C
  EXPECT_NE(t.RowText(1, kFramed).find("090:005"), std::string::npos);
  int den = Site("DEN");
  t.WriteFile("METAR.TXT", kKden + "\r\n");
  menu("G\r");
  EXPECT_EQ(Mid(Comment(den), 1, 7), "270/017");
  menu("AH80\r");
  EXPECT_EQ(p.config.WxAlarmLimits[0], 80);

  // On the messages page the key shows the retry count-downs instead.
  p.core.CurPage = "READ";
  p.config.OutCount = 2;
  p.config.NextMsgTime[1] = p.platform.Seconds() + 30;
  // Message 1 is due in 30 seconds and shows that count; message 2 is already past its time and
  // shows dashes.
  p.config.NextMsgTime[2] = p.platform.Seconds() - 5;
  EXPECT_FALSE(menu(""));
  int row = p.core.ScreenRows - 2 - 2;
  EXPECT_EQ(Mid(t.RowText(row), 1, 2), "30");
  EXPECT_EQ(Mid(t.RowText(row + 1), 1, 2), "--");
}

TEST_F(WxCommands, WindFlowDrawsVectorsFromWindReports) {
  auto& screen = p.platform.Screen();
  screen.Clear(0);
  auto& s = p.core;
  s.StationCount = 1;
  s.Stations[1] = R("W1ABC     @221200z3858.80N/07629.40W_270/020g025t050");
  devices::WindFlow(p);
  int grid = 0, vectors = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < 640; ++x) {
      grid += screen.PixelAt(x, y) == 9;
      vectors += screen.PixelAt(x, y) == 7;
    }
  // Colour 9 is the grid and colour 7 the vectors. Both counts must exceed the 273 points of a 13
  // by 21 grid.
  EXPECT_GT(grid, 13 * 21);  // a mark at every grid point
  EXPECT_GT(vectors, 13 * 21);
  // Without any wind report only the grid is drawn.
  screen.Clear(0);
  s.Stations[1] = R("W1ABC     @221200z3858.80N/07629.40W-");
  // The own station in slot 0 is replaced too, so that no record in use carries the weather symbol
  // "_".
  s.Stations[0] = R("N0CALL    @221200z3858.80N/07629.40W-");
  devices::WindFlow(p);
  vectors = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < 640; ++x) vectors += screen.PixelAt(x, y) == 7;
  EXPECT_EQ(vectors, 0);
}

}  // namespace
}  // namespace vorntest
