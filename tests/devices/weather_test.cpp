#include "devices/weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "decode/chars.h"
#include "decode/decode_fixture.h"
#include "devices/wx_display.h"

namespace vorntest {
namespace {

using core::Mid;

// The weewx data-logger record: wind 8.1 km/h, direction code 0xBE, 74.7 F, rain total
// 1.00 in, 1009.6 mb, humidity 57 %.
const std::string kLogger = "!!005100BE02EB0064277002A8023A023A0025005800000000";

class Weather : public DecodeTest {
 protected:
  // The own station's text for a record read from its port.
  std::string Own(const std::string& record) {
    devices::TakeWxRecord(p, record);
    return core::RTrim(Mid(p.core.Stations[0], 37));
  }
  // A Davis record: the 15 bytes after the start byte.
  static std::string Davis(int tenths_f, int mph, int direction, int humidity, int rain) {
    std::string d(15, '\0');
    auto put16 = [&](int at, int value) {
      d[static_cast<size_t>(at - 1)] = static_cast<char>(value & 0xFF);
      d[static_cast<size_t>(at)] = static_cast<char>((value >> 8) & 0xFF);
    };
    put16(3, tenths_f);
    d[4] = static_cast<char>(mph);
    put16(6, direction);
    put16(8, 29920);
    d[10] = static_cast<char>(humidity);
    put16(12, rain);
    return d;
  }
  std::shared_ptr<FakePort::Shared> Port2() {
    auto shared = std::make_shared<FakePort::Shared>();
    p.radio.Port2Device = std::make_unique<FakePort>(shared);
    return shared;
  }
};

TEST_F(Weather, RawPacketsFromOtherStations) {
  struct Case {
    std::string info;
    std::string text;
  } cases[] = {
      // Data-logger records: speed unknown, the wind reading as the gust.
      {kLogger, "_267/...g005t075#0100p......h57b10096dU2kr"},
      {"!!000000BE02EB000027700000023A023A0025005800000000",
       "_267/...g000t075#0000p......h57b10096dU2kr"},
      // A temperature below zero wraps.
      {"!!0051000AFFCE0064277002A8023A023A0025005800000000",
       "_014/...g005t-04#0100p......h57b10096dU2kr"},
      // Packet mode: the humidity further along, the 5-minute wind average at the end.
      {"$ULTW006400BE02EB00642770000000000000023A002500580050",
       "_267/005g006t075#0100p......h57b10096dUpkm"},
      // Ultimeter II: "#" at the second character divides the speed.
      {"#00AA800000064", "_360/006g...t112#0100p.......dUIIr"},
  };
  for (const auto& c : cases) {
    Feed("W1ABC>APVORN:" + c.info);
    EXPECT_EQ(core::RTrim(Mid(Record("W1ABC"), 37)), c.text) << c.info;
    EXPECT_EQ(Mid(Record("W1ABC"), 11, 8), "@221200z");
    EXPECT_EQ(Trace(), "WX:");
  }
}

TEST_F(Weather, PositionlessReportKeepsThePosition) {
  Feed("W1ABC>APVORN:!3900.00N/07630.00W_");
  Feed("W1ABC>APVORN:_10090556c220s004g005t077r000p000P000h50b09900wRSW");
  std::string record = Record("W1ABC");
  EXPECT_EQ(Mid(record, 12, 6), "090556");
  EXPECT_EQ(Mid(record, 19, 18), "3900.00N/07630.00W");
  EXPECT_EQ(core::RTrim(Mid(record, 37)), "_220/004g005t077r000p000P000h50b09900wRSW");
}

// Control characters in a sender's call are blanked in the text only: the station is found
// again by its call, so a second report finds its slot instead of making another.
TEST_F(Weather, AReportFromACallWithControlCharactersKeepsOneSlot) {
  p.config.NetMode = 1;
  const std::string line("7,\0\0W1ABC>APVORN:_1222\xff\xff_\x80\0\x14\x0e\xa5s005g010t04550 ", 45);
  Feed(line);
  int count = p.core.StationCount;
  Feed(line);
  EXPECT_EQ(p.core.StationCount, count);
}

TEST_F(Weather, DavisRecordsOfTheOwnStation) {
  p.config.WxOnPort2 = -4;
  std::string text = Own(Davis(-50, 10, 0, 100, 0));
  EXPECT_EQ(Mid(text, 1, 8), "_360/004");  // smoothed: 0.4 of the first sample
  EXPECT_EQ(Mid(text, 13, 4), "t-05");
  EXPECT_NE(text.find("h00b"), std::string::npos) << text;
  EXPECT_EQ(core::Right(text, 4), "dDvs");
  EXPECT_EQ(Mid(p.core.Stations[0], 12, 7), "221200z");

  p.config.WxOnPort2 = -5;  // without barometer; humidity over 100 is no reading
  text = Own(Davis(700, 10, 90, 101, 0));
  EXPECT_EQ(text.find('h'), std::string::npos) << text;
  EXPECT_EQ(text.find('b'), std::string::npos) << text;
  EXPECT_EQ(Mid(text, 13, 4), "t070");
}

TEST_F(Weather, OwnRainTablesStartAndRejectBadReadings) {
  p.config.RainUnits = 100;
  auto logger = [](int total) {
    std::string hex = "0000";
    const char* digits = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, total /= 16) hex[static_cast<size_t>(i)] = digits[total % 16];
    return "\n!!005100BE02EB" + hex + "277002A8023A023A0025005800000000";
  };
  // The first reading starts the tables; a total above 20 against the start value is bad.
  EXPECT_EQ(Own(logger(25)), "/Bad rain reading. WX ignored");
  EXPECT_NE(Own(logger(25)).find("r000p000"), std::string::npos);
  EXPECT_NE(Own(logger(30)).find("r005p005"), std::string::npos);
  EXPECT_EQ(Own(logger(60)), "/Bad rain reading. WX ignored");  // a jump
  EXPECT_EQ(Own(logger(20)), "/Bad rain reading. WX ignored");  // below the hour's start
  // A gauge reset (total 0) starts the tables again.
  EXPECT_NE(Own(logger(0)).find("r000p000"), std::string::npos);
}

TEST_F(Weather, ChangedWeatherBringsTheBeaconForward) {
  double now = p.platform.Seconds();
  p.radio.NextPositionTime = now + 5000;
  Own("\n" + kLogger);
  EXPECT_EQ(p.radio.NextPositionTime, now - 1);
  // The same weather again: the beacon keeps its time.
  p.radio.NextPositionTime = now + 5000;
  Own("\n" + kLogger);
  EXPECT_EQ(p.radio.NextPositionTime, now + 5000);
  // A beacon due soon anyway is left alone too.
  p.radio.NextPositionTime = now + 100;
  Own("\n!!005100BE03200064277002A8023A023A0025005800000000");
  EXPECT_EQ(p.radio.NextPositionTime, now + 100);
  // Warmer weather brings it forward.
  p.radio.NextPositionTime = now + 5000;
  Own("\n" + kLogger);
  EXPECT_EQ(p.radio.NextPositionTime, now - 1);
}

TEST_F(Weather, DisplayFieldsInBothUnits) {
  const std::string w = "_225/010g015t077r012p034....h45b10132dU2k";
  auto wx = devices::WxFields(p, w);
  EXPECT_EQ(wx.wind, "225:010G015mph ");
  EXPECT_EQ(wx.temperature,
            "077\xF8"
            "F ");
  EXPECT_EQ(wx.third, "R00.12\"");
  EXPECT_EQ(wx.barometer, "1013.2");
  p.maps.MetricUnits = core::kOn;
  wx = devices::WxFields(p, w);
  EXPECT_EQ(wx.wind, "225:017G015kph ");
  EXPECT_EQ(wx.temperature,
            "25\xF8"
            "C  ");
  // Dew point, and the barometer written with four digits before "h".
  p.maps.MetricUnits = core::kOff;
  wx = devices::WxFields(p, "_090/005g...t050d040b9990h");
  EXPECT_EQ(wx.third, "040Dew\xF8");
  EXPECT_EQ(wx.barometer, " 999.0");
  EXPECT_TRUE(devices::WxFields(p, "_Manual").wind.empty());
}

// The display texts as read from an upper-case copy of the whole report, the reading the
// single texts must match.
devices::WxValues FieldsFromUpperCaseCopy(const Program& p, std::string_view wx_text) {
  auto all_digits = [](const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  };
  auto before = [](const std::string& w, char letter, int limit) {
    int at = core::InStr(w, std::string(1, letter), 9);
    return at > 0 && at < limit ? at : 0;
  };
  auto temperature = [&](const std::string& field) {
    if (!core::IsOn(p.maps.MetricUnits)) return field;
    return core::LTrim(core::NumberText(std::floor(core::Val(field) * 0.555 - 17.26)));
  };
  devices::WxValues out;
  std::string w(wx_text);
  std::string u = core::UCase(w);
  const bool metric = core::IsOn(p.maps.MetricUnits);
  std::string speed = Mid(w, 6, 3);
  std::string speed_unit = "mph ";
  if (metric) {
    if (all_digits(speed)) speed = core::FixedNumber(core::Val(speed) * 1.61 + 0.5, 3);
    speed_unit = "kph ";
  }
  if (int t = core::InStr(u, "T", 9); t > 0)
    out.temperature = temperature(Mid(u, t + 1, 3)) + '\xF8' + (metric ? "C  " : "F ");
  if (int b = before(u, 'B', 33); b > 0) {
    std::string field = Mid(u, b + 1, 5);
    char after4 = decode::CharAt(u, b + 5);
    bool four = after4 == 'H' || after4 == 'G';
    bool three = decode::CharAt(u, b + 4) == '/';
    if (four || three) {
      std::string lead = field.substr(0, 1) > "1" ? " " : "1";
      out.barometer = lead + Mid(field, 1, 3) + "." + (four ? Mid(field, 4, 1) : std::string("0"));
    } else {
      out.barometer = Mid(field, 1, 4) + "." + Mid(field, 5, 1);
    }
  }
  std::string gust;
  if (int g = core::InStr(u, "G", 9); g > 0) gust = Mid(u, g, 4);
  if (Mid(w, 5, 1) == "/") out.wind = Mid(w, 2, 3) + ":" + speed + gust + speed_unit;
  return out;
}

TEST_F(Weather, SingleDisplayTextsAgreeWithTheUpperCaseCopyReading) {
  std::mt19937 random(808);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  const std::vector<std::string> reports = {
      "_225/010g015t077r012p034....h45b10132dU2k",
      "_090/005g...t050d040b9990h",
      "_Manual",
      "_270/000G020T-05B10000",
      "_c220s004g005t077b1013/",
      "W",
      "",
      "_225/010t07",
      "_ab/cdefghtB1",
  };
  for (int i = 0; i < 4000; ++i) {
    std::string w = reports[random() % reports.size()];
    for (int k = 0, n = static_cast<int>(random() % 4); k < n && !w.empty(); ++k)
      w[random() % w.size()] = pick("tTbBgGhH/.-0123456789 x");
    if (random() % 3 == 0) w = w.substr(0, random() % (w.size() + 1));
    for (int metric : {core::kOff, core::kOn}) {
      p.maps.MetricUnits = metric;
      auto plain = FieldsFromUpperCaseCopy(p, w);
      ASSERT_EQ(devices::WxTemperature(p, w), plain.temperature) << w;
      ASSERT_EQ(devices::WxBarometer(w), plain.barometer) << w;
      ASSERT_EQ(devices::WxWind(p, w), plain.wind) << w;
      auto all = devices::WxFields(p, w);
      ASSERT_EQ(all.temperature, plain.temperature) << w;
      ASSERT_EQ(all.barometer, plain.barometer) << w;
      ASSERT_EQ(all.wind, plain.wind) << w;
    }
  }
}

TEST_F(Weather, ManualEntry) {
  p.maps.MetricUnits = core::kOn;
  // direction, speed and gust in km/h, temperature and dew point in C, snow, barometer,
  // the conditions.
  t.Type("400\r16\r32\r20\r10\r2S\r10132\rLight snow\r");
  devices::EnterWeather(p);
  const std::string& own = p.core.Stations[0];
  EXPECT_EQ(Mid(own, 11, 8), "@221200z");
  EXPECT_EQ(Mid(own, 27, 1), "M");
  EXPECT_EQ(core::RTrim(Mid(own, 37)), "_000/010g020t068d050s002b10132/dos Manual");
  EXPECT_NE(p.core.Heard[0].find(">221200zLight snow"), std::string::npos) << p.core.Heard[0];
  EXPECT_EQ(p.radio.NextPositionTime, p.platform.Seconds());
  EXPECT_EQ(p.radio.ManualWxTime, p.platform.Seconds());
  EXPECT_EQ(p.radio.PositionInterval, 15);
  EXPECT_EQ(p.radio.StatusInterval, 15);

  // A dew point above the temperature, no rain and a low barometer are left out.
  p.maps.MetricUnits = core::kOff;
  t.Type("90\r5\r\r50\r60\r\r800\r\r");
  devices::EnterWeather(p);
  EXPECT_EQ(core::RTrim(Mid(own, 37)), "_090/005g000t050/dos Manual");
}

TEST_F(Weather, TheStationIsReadWithoutWaiting) {
  p.config.WxOnPort2 = -5;
  p.config.GpsPeriod = 15;
  auto port = Port2();
  port->input = "old";
  double start = p.platform.Elapsed();
  devices::WxTick(p);
  EXPECT_EQ(port->written, std::string("LOOP\xff\xff\r", 7));
  EXPECT_TRUE(port->input.empty());
  // Noise, the start byte, then the record in two pieces.
  std::string record = Davis(720, 5, 180, 40, 0);
  port->input = std::string("\x05\x07\x01", 3) + record.substr(0, 6);
  devices::WxTick(p);
  EXPECT_EQ(Mid(p.core.Stations[0], 37, 1), "-");
  port->input = record.substr(6);
  devices::WxTick(p);
  EXPECT_EQ(Mid(p.core.Stations[0], 49, 4), "t072");
  EXPECT_EQ(p.platform.Elapsed(), start);

  // A silent station is given up after its time-out; the next period asks again.
  port->written.clear();
  Wait(15);
  devices::WxTick(p);
  EXPECT_FALSE(port->written.empty());
  Wait(6);
  devices::WxTick(p);
  EXPECT_EQ(p.devices.WxReading, devices::State::WxPhase::Idle);
  EXPECT_NE(t.RowText(1, kFramed).find("No data from the WX station"), std::string::npos);
}

TEST_F(Weather, UltimeterLinesAreTakenWhole) {
  p.config.WxOnPort2 = -1;
  auto port = Port2();
  devices::WxTick(p);
  // A line cut by the start of the reading is passed over.
  port->input = "0277002A8023A\r\n!!005100BE02EB0064277002A8023A023A002500580000";
  devices::WxTick(p);
  EXPECT_EQ(Mid(p.core.Stations[0], 37, 1), "-");
  port->input = "0000\r\n";
  devices::WxTick(p);
  EXPECT_EQ(Mid(p.core.Stations[0], 37, 8), "_267/002");
  EXPECT_EQ(core::Right(core::RTrim(p.core.Stations[0]), 13), "h57b10096dU2k");
}

TEST_F(Weather, RealUltimeterRecordsDecodeToTheirValues) {
  auto dir = CorporaDir() / "weather";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpora";
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // The test stream, as the own station's port delivers it (noise before the record).
  p.config.WxOnPort2 = -1;
  auto port = Port2();
  devices::WxTick(p);
  port->input = read("weewx-ultimeter-test-stream.txt");
  devices::WxTick(p);
  std::string own = core::RTrim(Mid(p.core.Stations[0], 37));
  // 74.7 F, 1009.6 mb, 57 %; the wind reading 5.03 mph feeds the smoothing.
  EXPECT_EQ(Mid(own, 13, 4), "t075") << own;
  EXPECT_EQ(core::Right(own, 13), "h57b10096dU2k") << own;
  // Direction code 0xBE: 190 of 256 steps.
  EXPECT_EQ(Mid(own, 2, 3), "267") << own;

  // Both records heard as packets: gust (the wind reading), rain total and the rest.
  std::string doc = read("weewx-ultimeter-doc-record.txt");
  doc = doc.substr(0, doc.find('\r'));
  Feed("W1ABC>APVORN:" + doc);
  EXPECT_EQ(core::RTrim(Mid(Record("W1ABC"), 37)), "_267/...g000t075#0000p......h57b10096dU2kr");
  std::string stream = read("weewx-ultimeter-test-stream.txt");
  stream = stream.substr(stream.find("!!"));
  stream = stream.substr(0, stream.find('\r'));
  Feed("W1ABC>APVORN:" + stream);
  EXPECT_EQ(core::RTrim(Mid(Record("W1ABC"), 37)), "_267/...g005t075#0100p......h57b10096dU2kr");
}

TEST_F(Weather, DavisHuntOverAVantagePacketNeverReadsPastIt) {
  auto dir = CorporaDir() / "weather";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no corpora";
  std::ifstream in(dir / "pyvantagepro-vp2-loop-revb.bin", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  p.config.WxOnPort2 = -4;
  auto port = Port2();
  devices::WxTick(p);
  port->input = bytes.str();
  devices::WxTick(p);
  // Whatever framed record it found gives a full weather text or none; the own record keeps
  // its layout either way.
  EXPECT_EQ(p.core.Stations[0].size(), 80u);
  Wait(6);
  devices::WxTick(p);
  EXPECT_EQ(p.devices.WxReading, devices::State::WxPhase::Idle);
}

}  // namespace
}  // namespace vorntest
