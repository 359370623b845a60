/*
 * Checks station plotting by putting fixed-column text records into the station table, calling the
 * plotting functions and reading the result back from a simulated screen as pixel colours and rows
 * of text. The fixture sets one map view, one clock time and an own station in slot 0; the tests
 * add further stations from slot 1 up. Some tests send a new record through StoreAndPlot, which
 * stores as well as draws, while others call DrawStation on a slot already filled. Drawing leaves
 * the symbol's place in SymbolX and SymbolY, and the pixel checks start from there, so those
 * values must be read before the next station is drawn.
 */
#include "display/plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>

#include "core/clock_stamps.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/symbols.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace display {
namespace {

using vorntest::TestProgram;

// West longitude is positive, so subtracting from kLon moves a point east, to the right on the
// screen. In degrees and minutes the centre is 38 58.80 N, 76 29.40 W.
constexpr double kLat = 38.98, kLon = 76.49;  // the view centre, near Annapolis

// A record as decoding leaves it: call, flag, kind, stamp, position and symbol, comment.
std::string Rec(const std::string& call, const std::string& kind, const std::string& stamp,
                double lat, double lon, const std::string& symbol, const std::string& comment = "",
                char flag = ' ') {
  // The call fills indexes 0-8, the flag is index 9, the kind 10, the stamp 11-17, and the
  // position starts at 18. The stamp must therefore be seven characters long, or everything after
  // it shifts. The symbol needs two characters, as both are read without a check.
  return core::PadTo(core::PadTo(call, 9) + flag + kind + stamp +
                         core::FormatLatLon(lat, lon, symbol[0], symbol[1]) + comment,
                     80);
}

class PlotTest : public ::testing::Test {
 protected:
  // The view centre has to be set before SetRange, which takes the cosine of ViewLat and rebuilds
  // the projection from the view.
  void SetUp() override {
    auto& m = t->maps;
    m.ViewLat = static_cast<float>(kLat);
    m.ViewLon = static_cast<float>(kLon);
    SetRange(16);
    // Switches here are 0 for off and -1 for on. Tests that look at pixels a label could hide turn
    // FeatureCalls off again.
    m.FeatureCalls = m.FeatureHeadings = -1;
    auto& s = t->core;
    // The clock stands at noon zulu on the 22nd, so a record stamped 221130z is 30 minutes old.
    // The tests choose their stamps against this time.
    s.ZuluStamp = "221200z";
    s.LocalStamp = "220700";
    s.CurPage = " MP";
    // Slot 0 is the own station and is not counted in StationCount.
    s.Stations[0] = Rec("N0CALL", "@", "221200z", kLat, kLon, "/-");
    t->config.OwnLat = kLat, t->config.OwnLon = kLon;
    // With dead reckoning off, a symbol sits exactly where its record reports it, whatever the age
    // of the stamp.
    t->config.DeadReckoning = 0;
  }
  // Changing ViewRange alone would leave the projection at the old scale, so tests change range
  // through this method. 57.296 is degrees per radian; at 38.98 degrees the cosine is about 0.777.
  void SetRange(double range) {
    auto& m = t->maps;
    m.ViewRange = static_cast<float>(range);
    m.CosViewLat = std::cos(m.ViewLat / 57.296);
    maps::UpdateProjection(t.program());
  }
  // The count goes up first, so the first record lands in slot 1 and slot 0 is left alone. There
  // is no look-up by call: adding the same call twice gives two slots.
  int Add(const std::string& record) {
    auto& s = t->core;
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = record;
    return s.StationCount;
  }
  // The colours drawn within a box around a point.
  std::set<int> ColoursNear(int x, int y, int half = 15) {
    std::set<int> colours;
    for (int py = y - half; py <= y + half; ++py)
      for (int px = x - half; px <= x + half; ++px) {
        int v = t.screen().PixelAt(px, py);
        // Background pixels (0) are left out, so comparing the result with a set such as {8}
        // proves that no other colour was drawn in the box.
        if (v > 0) colours.insert(v);
      }
    return colours;
  }
  int Lit() {
    int n = 0;
    for (int y = 0; y < t.screen().Height(); ++y)
      for (int x = 0; x < t.screen().Width(); ++x) n += t.screen().PixelAt(x, y) != 0;
    return n;
  }
  TestProgram t;
};

// The flag outranks the message code: an 'A' record with /M4/ gives 12, not the 6 that /M4/ gives
// alone. The code in turn outranks the kind, as '*' falls from 13 to 4 with /M6/.
TEST(StationColour, ByKindFlagAndMessageCode) {
  struct Case {
    char flag, kind;
    const char* code;
    int colour;
  } cases[] = {{' ', '@', "    ", 15}, {' ', '=', "    ", 15}, {' ', '*', "    ", 13},
               {' ', '[', "    ", 7},  {' ', '/', "    ", 7},  {' ', '!', "    ", 7},
               {' ', '_', "    ", 1},  {' ', '+', "    ", 14}, {' ', '>', "    ", 11},
               {' ', '-', "    ", 8},  {' ', '`', "    ", 12}, {'A', '@', "    ", 12},
               {' ', '@', "/M7/", 12}, {' ', '*', "/M6/", 4},  {' ', '@', "/M5/", 14},
               {' ', '!', "/M4/", 6},  {'A', '@', "/M4/", 12}};
  for (const auto& c : cases) {
    std::string record(80, ' ');
    record[9] = c.flag, record[10] = c.kind;
    core::SetMid(record, 51, c.code);
    EXPECT_EQ(StationColour(record), c.colour) << c.flag << c.kind << c.code;
  }
  // An empty record has neither flag nor kind to read and must still give a colour.
  EXPECT_EQ(StationColour(""), 12);
}

TEST_F(PlotTest, StoreKeepsTheMarkAndOverwritesAsFarAsTheNewTextReaches) {
  auto& s = t->core;
  int slot =
      Add(Rec("K1ABC", "@", "221100z", kLat, kLon, "/>", "090/030/a long comment here", 'T'));
  // The new comment is 13 characters long, so it replaces "090/030/a lon" and leaves the old tail
  // "g comment here" in place. The padding after the new text does not count as text, and the 'T'
  // flag survives although the new record carries a blank there.
  StoreAndPlot(t.program(), slot,
               Rec("K1ABC", "@", "221200z", kLat + 0.01, kLon, "/>", "090/030/short"));
  EXPECT_EQ(s.Stations[slot], Rec("K1ABC", "@", "221200z", kLat + 0.01, kLon, "/>",
                                  "090/030/shortg comment here", 'T'));

  // An edited record ("%" in column 10) replaces columns 11-80 whole.
  StoreAndPlot(t.program(), slot,
               Rec("K1ABC", "@", "221201z", kLat + 0.01, kLon, "/>", "090/030/edit", '%'));
  // The "%" only asks for the whole replacement; the stored flag is still 'T', and the old tail is
  // gone.
  EXPECT_EQ(s.Stations[slot],
            Rec("K1ABC", "@", "221201z", kLat + 0.01, kLon, "/>", "090/030/edit", 'T'));

  // "%" or "&" in columns 11-36, or no slot: nothing happens.
  std::string before = s.Stations[slot];
  // Here the "%" falls inside the stamp, at column 14; on the next line the "&" is the first
  // symbol character, at column 27.
  StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "22%201z", kLat, kLon, "/>"));
  StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "221201z", kLat, kLon, "&>"));
  StoreAndPlot(t.program(), core::kNoSlot, Rec("K1ABC", "@", "221201z", kLat, kLon, "/>"));
  EXPECT_EQ(s.Stations[slot], before);
}

TEST_F(PlotTest, StoreAndPlotLeavesADimMarkAndDrawsTheNewPlace) {
  auto& s = t->core;
  int slot = Add(Rec("K1ABC", "@", "221200z", kLat, kLon, "/-"));
  StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "221200z", kLat + 0.05, kLon, "/-"));
  int x = maps::ProjectX(t.program(), kLon);
  // An exact match with {1}: the old symbol's colour 15 must be gone completely, not merely joined
  // by the dim mark.
  EXPECT_EQ(ColoursNear(x, maps::ProjectY(t.program(), kLat), 6), std::set<int>{1});
  EXPECT_TRUE(ColoursNear(x, maps::ProjectY(t.program(), kLat + 0.05), 6).count(15));
  // Text rows are 14 pixels high and counted from 1. A symbol at y 175 gives 176 / 14 = 12.57, so
  // its label is on row 13, which covers pixels 168 to 181.
  int label_row =
      static_cast<int>(std::lround((maps::ProjectY(t.program(), kLat + 0.05) + 1) / 14.0));
  EXPECT_NE(t.RowText(label_row).find("K1ABC"), std::string::npos);

  // Off the map page nothing is drawn, but the record is stored.
  t.screen().Clear();
  s.CurPage = "POS";
  StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "221200z", kLat + 0.06, kLon, "/-"));
  EXPECT_TRUE(ColoursNear(x, maps::ProjectY(t.program(), kLat + 0.06), 6).empty());
  EXPECT_NEAR(core::RecordLatLon(s.Stations[slot]).lat, kLat + 0.06, 1e-4);
  // Storing into another slot leaves the own position alone; only the store into slot 0 below
  // moves it. That one is compared to 1e-4 because the record's text holds hundredths of a minute,
  // steps of about 0.00017 degree.
  EXPECT_NEAR(t->config.OwnLat, kLat, 1e-9);
  StoreAndPlot(t.program(), 0, Rec("N0CALL", "@", "221200z", kLat + 0.1, kLon - 0.1, "/-"));
  EXPECT_NEAR(t->config.OwnLat, kLat + 0.1, 1e-4);
  EXPECT_NEAR(t->config.OwnLon, kLon - 0.1, 1e-4);
}

// The decision rests on how far the position moved, whether the comment changed, the symbol and
// the filter setting. Each case is run under both settings, with its own expected answer for each.
TEST_F(PlotTest, MovedEnoughWithAndWithoutTheFineFilter) {
  auto& s = t->core;
  struct Case {
    double dlat;
    const char* symbol;
    const char* comment;
    bool coarse, fine;
  } cases[] = {
      {0.0005, "/>", "", false, true},  // 0.0005 degree: only the fine filter sees it
      {0.001, "/>", "", true, true},
      {0.00005, "/>", "", false, false},
      {0, "/>", "new comment", true, true},   // a changed comment counts
      {0, "/_", "new comment", false, true},  // but not for weather, without the fine filter
      {0, "/_", "", false, true},             // fine: weather and DF always count
      {0, "/\\", "", false, true},
  };
  for (int fine : {0, -1}) {
    t->config.FinePosFilter = fine;
    for (const auto& c : cases) {
      // Slot 1 is rewritten for each case, so no case depends on what an earlier one left there.
      s.Stations[1] = Rec("K1ABC", "@", "221200z", kLat, kLon, c.symbol, "old");
      s.StationCount = 1;
      // An empty comment in the table means "unchanged", so the new record repeats the stored
      // "old".
      std::string comment = *c.comment ? c.comment : "old";
      std::string record = Rec("K1ABC", "@", "221200z", kLat + c.dlat, kLon, c.symbol, comment);
      EXPECT_EQ(MovedEnough(t.program(), 1, record, kLat + c.dlat, kLon), fine ? c.fine : c.coarse)
          << "fine " << fine << " dlat " << c.dlat << " " << c.symbol << " " << c.comment;
    }
  }
  // An alarmed station that moves is the alarm station again.
  s.Stations[1] = Rec("K1ABC", "@", "221200z", kLat, kLon, "/>", "", 'A');
  s.AlarmStation = core::kNoSlot;
  // The stored record is passed as the new one too, so only the latitude argument, 0.01 degree
  // further north, shows the movement.
  EXPECT_TRUE(MovedEnough(t.program(), 1, s.Stations[1], kLat + 0.01, kLon));
  EXPECT_EQ(s.AlarmStation, 1);
}

TEST_F(PlotTest, TrackPointsFollowMovement) {
  auto& s = t->core;
  int slot = Add(Rec("K1ABC", "@", "221100z", kLat, kLon, "/>"));
  StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "221200z", kLat + 0.01, kLon, "/>"));
  StoreAndPlot(
      t.program(), slot,
      Rec("K1ABC", "@", "221201z", kLat + 0.01, kLon, "/>"));  // the same place: no new point
  EXPECT_EQ(TrackPoints(t.program()), 1);
  // The point keeps the stamp of the first report from that place, 221200z, while the slot has
  // gone on to 221201z. Apart from the seven stamp characters at index 11, the two must be equal.
  EXPECT_EQ(t->stations.TrackHistory[1],
            s.Stations[slot].substr(0, 11) + "221200z" + s.Stations[slot].substr(18));
}

TEST_F(PlotTest, FadedStationsAreGreyWithoutALabelButObjectsKeepTheirColour) {
  // At noon, a 0900 stamp is 180 minutes old and past this limit; the 1130 stamp is 30 minutes old
  // and within it.
  t->core.FadeMinutes = 120;
  int car = Add(Rec("K1ABC", "@", "220900z", kLat, kLon, "/-"));  // three hours old
  int object = Add(Rec("EVENT", "*", "220900z", kLat + 0.1, kLon, "/-"));
  int fresh = Add(Rec("W3XYZ", "@", "221130z", kLat - 0.1, kLon, "/-"));
  ASSERT_TRUE(DrawStation(t.program(), car, kNormalColour));
  int y = t->display.SymbolY;
  EXPECT_EQ(ColoursNear(t->display.SymbolX, y, 8), std::set<int>{8});
  EXPECT_EQ(t.RowText(y / 14 + 1).find("K1ABC"), std::string::npos);
  ASSERT_TRUE(DrawStation(t.program(), object, kNormalColour));
  EXPECT_EQ(ColoursNear(t->display.SymbolX, t->display.SymbolY, 8), std::set<int>{13});
  ASSERT_TRUE(DrawStation(t.program(), fresh, kNormalColour));
  EXPECT_EQ(ColoursNear(t->display.SymbolX, t->display.SymbolY, 8), std::set<int>{15});
  // Across midnight and the month: a stamp of the 30th at 23:30 is 40 minutes old at 00:10
  // on the 1st of December.
  t->core.ZuluStamp = "010010z";
  // Counted from the start of the month, the stamp is 30 x 1440 + 1410 = 44610 minutes and the
  // clock 1440 + 10 = 1450. The difference of -43160 plus November's 43200 minutes gives 40.
  EXPECT_NEAR(StampAgeMinutes(t.program(), Rec("K", "@", "302330z", 0, 0, "//")), 40, 1e-9);
  // An unreadable day makes the age 0, so a damaged stamp counts as fresh.
  EXPECT_EQ(StampAgeMinutes(t.program(), Rec("K", "@", "xx2330z", 0, 0, "//")), 0);
  // Time-of-day stamps against the clock's hours and minutes; a cut or odd clock stamp, or a
  // byte past ASCII, ages nothing.
  struct Case {
    const char* now;
    const char* stamp;
    double age;
  } cases[] = {{"010010z", "235900h", 11},
               {"010010z", "001000h", 0},
               {"0100", "001000h", 0},
               {"01001", "302330z", 0},
               {"010010z",
                "3023\xb9"
                "0z",
                0}};
  // The last stamp is written as two literals because a hex escape takes in every hex digit after
  // it, and the 0 following \xb9 would be read as part of it.
  for (const auto& c : cases) {
    t->core.ZuluStamp = c.now;
    EXPECT_EQ(StampAgeMinutes(t.program(), Rec("K", "@", c.stamp, 0, 0, "//")), c.age)
        << c.now << " " << c.stamp;
  }
}

// The age of a stamp read digit by digit, which StampAgeMinutes must agree with.
double PlainStampAge(Program& p, std::string_view record) {
  // Returns a count of minutes, or -1 if the text is too short or has a non-digit. Values are not
  // checked for range, so an hour of 99 simply counts as 5940 minutes.
  auto minutes = [](std::string_view text, size_t at, bool with_day) {
    const size_t n = with_day ? 6 : 4;
    if (text.size() < at + n) return -1.0;
    double total = 0;
    for (size_t i = 0; i < n; i += 2) {
      const char a = text[at + i], b = text[at + i + 1];
      if (a < '0' || a > '9' || b < '0' || b > '9') return -1.0;
      const int two = (a - '0') * 10 + (b - '0');
      // Without a day the pairs start at the hour, so the field index is moved on by one and the
      // 1440 weight is skipped.
      const size_t field = (with_day ? 0 : 1) + i / 2;  // day, hour, minute
      total += two * (field == 0 ? 1440.0 : field == 1 ? 60.0 : 1.0);
    }
    return total;
  };
  // The letter at index 17 decides how the stamp is read, so a record that ends before it has no
  // age.
  if (record.size() < 18) return 0;
  const char kind = record[17];
  if (kind == 'h' || kind == 'H') {
    // An 'h' stamp starts with hour and minute, and its last two digits are ignored. The clock
    // stamp starts with the day, hence the offset of 2.
    const double then = minutes(record, 11, false), now = minutes(p.core.ZuluStamp, 2, false);
    if (then < 0 || now < 0) return 0;
    // With no day to go by, a negative difference is taken as one midnight passed: 235900h at
    // 00:10 is 10 - 1439 + 1440 = 11. The result for valid times therefore stays below a day.
    return now - then < 0 ? now - then + 1440 : now - then;
  }
  // Any letter other than z or Z, a '/' or a blank included, is measured against the local clock.
  const bool zulu = kind == 'z' || kind == 'Z';
  const double then = minutes(record, 11, true),
               now = minutes(zulu ? p.core.ZuluStamp : p.core.LocalStamp, 0, true);
  if (then < 0 || now < 0) return 0;
  double age = now - then;
  if (age < 0) {
    int month = 1, year = 0;
    p.platform.MonthAndYear(month, year);
    // A stamp later than the clock is taken to be from the previous month. January goes back to
    // December with the year unchanged, which does no harm as December's length is the same every
    // year.
    month = month <= 1 ? 12 : month - 1;
    age += core::DaysInMonth(month, year) * 1440.0;
  }
  // A day that fits neither month, such as 99 on the 1st, is still negative here and counts as age
  // 0.
  return age < 0 ? 0 : age;
}

TEST_F(PlotTest, StampAgeAgreesWithTheDigitByDigitReading) {
  std::mt19937 random(1212);
  // Forty of the 45 characters are digits, so about half of the six-digit stamps are readable and
  // both outcomes get tested. '/' and ':' are the ASCII neighbours of '0' and '9', where a digit
  // check that is one off would show.
  const std::string chars = "0123456789012345678901234567890123456789 x/\xb9:";
  auto stamp = [&](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += chars[random() % chars.size()];
    return text;
  };
  const std::string kinds = "zZhH/ x";
  for (int i = 0; i < 30000; ++i) {
    t->core.ZuluStamp = stamp(4 + random() % 5);
    t->core.LocalStamp = stamp(4 + random() % 5);
    // In a clock stamp of seven or eight characters the 'z' goes to its usual place at index 6; in
    // a shorter one the remainder puts it among the digits and spoils them.
    if (random() % 2) t->core.ZuluStamp[6 % t->core.ZuluStamp.size()] = 'z';
    std::string record =
        Rec("K1ABC", "@", stamp(6) + kinds[random() % kinds.size()], kLat, kLon, "/-");
    // A quarter of the records are cut to 16-21 characters, on both sides of the 18 needed to hold
    // the stamp's letter.
    if (random() % 4 == 0) record.resize(16 + random() % 6);
    ASSERT_EQ(StampAgeMinutes(t.program(), record), PlainStampAge(t.program(), record))
        << record << " at " << t->core.ZuluStamp << " / " << t->core.LocalStamp;
  }
}

TEST_F(PlotTest, OnScreenBoundsAtNineAndElevenTenths) {
  // At range 16 the view reaches 0.32 degree north and south of its centre, and about 0.51 degree
  // east and west, where the cosine of the latitude widens it.
  double half = 16.0 / 50;
  int inside = Add(Rec("K1ABC", "@", "221200z", kLat + 0.9 * half, kLon, "/-"));
  int outside = Add(Rec("K1ABD", "@", "221200z", kLat + 1.1 * half, kLon, "/-"));
  double half_lon = 16.0 / (40 * t->maps.CosViewLat);
  int east_in = Add(Rec("K1ABE", "@", "221200z", kLat, kLon - 0.9 * half_lon, "/-"));
  int east_out = Add(Rec("K1ABF", "@", "221200z", kLat, kLon - 1.1 * half_lon, "/-"));
  int nowhere = Add(core::PadTo("K1ABG     @221200z", 80));
  EXPECT_TRUE(DrawStation(t.program(), inside, kNormalColour));
  EXPECT_FALSE(DrawStation(t.program(), outside, kNormalColour));
  EXPECT_TRUE(DrawStation(t.program(), east_in, kNormalColour));
  EXPECT_FALSE(DrawStation(t.program(), east_out, kNormalColour));
  // A blank position could be read as 0,0. With the view centred there such a station would lie in
  // the middle of the map, so this shows that it is refused for having no position and not for
  // being out of bounds.
  t->maps.ViewLat = 0, t->maps.ViewLon = 0;
  EXPECT_FALSE(DrawStation(t.program(), nowhere, kNormalColour));
}

TEST_F(PlotTest, CoarsePositionsAreCirclesByRange) {
  // A record's latitude with blanks, as a coarse position report gives it.
  auto coarse = [&](const char* lat_text, const char* lon_text) {
    std::string record = Rec("K1ABC", "@", "221200z", kLat, kLon, "/-");
    // Only the digits are replaced; the hemisphere letters and symbol characters after them stay
    // as they were.
    core::SetMid(record, 19, lat_text);
    core::SetMid(record, 28, lon_text);
    return record;
  };
  struct Case {
    const char* lat;
    const char* lon;
    double range;
    // Each precision appears twice, at a range where the circle is drawn and at double that range,
    // where the symbol takes over. Whole minutes (.00) behave like blank hundredths.
    double miles;  // 0: the symbol
  } cases[] = {
      {"3858.8 ", "07629.40", 1, 0.1},  {"3858.8 ", "07629.40", 2, 0},
      {"3858.  ", "07629.  ", 4, 1},    {"3858.  ", "07629.  ", 8, 0},
      {"385 .  ", "0762 .  ", 32, 10},  {"385 .  ", "0762 .  ", 64, 0},
      {"38  .  ", "076  .  ", 256, 60}, {"38  .  ", "076  .  ", 512, 0},
      {"3858.00", "07629.00", 4, 1},    {"3858.00", "07629.00", 8, 0},
  };
  t->maps.FeatureCalls = 0;  // a label would cover the circle
  for (const auto& c : cases) {
    SetRange(c.range);
    t.screen().Clear();
    t->core.Stations[1] = coarse(c.lat, c.lon);
    t->core.StationCount = 1;
    ASSERT_TRUE(DrawStation(t.program(), 1, kNormalColour)) << c.lat << " at " << c.range;
    int x = t->display.SymbolX, y = t->display.SymbolY;
    int radius = static_cast<int>(std::lround(c.miles * t->maps.PixelsPerDegree / 51));
    if (c.miles > 0) {
      EXPECT_EQ(t.screen().PixelAt(x + radius, y), 15) << c.lat << " at " << c.range;
      // The house symbol lights the pixel three above its centre and the circle does not, which is
      // how the two are told apart.
      EXPECT_EQ(t.screen().PixelAt(x, y - 3), 0) << c.lat << " at " << c.range;
    } else {
      EXPECT_EQ(t.screen().PixelAt(x, y - 3), 15) << c.lat << " at " << c.range << " (house)";
    }
  }
}

TEST_F(PlotTest, CourseVectorLength) {
  int still = Add(Rec("K1ABC", "@", "221200z", kLat, kLon, "/>", "090/000/"));
  int moving = Add(Rec("K1ABD", "@", "221200z", kLat + 0.1, kLon, "/>", "090/030/"));
  ASSERT_TRUE(DrawStation(t.program(), still, kNormalColour));
  EXPECT_EQ(t->display.VectorX, t->display.SymbolX);
  ASSERT_TRUE(DrawStation(t.program(), moving, kNormalColour));
  // For the speed of 030, log(32) x 9 is 31.19; divided by the cosine 0.777 it becomes 40 pixels.
  // The division applies to the east-west part only, so the southward vector at the end of the
  // test is 31 long.
  int length = static_cast<int>(std::lround(std::log(32.0) * 9 / t->maps.CosViewLat));
  EXPECT_EQ(t->display.VectorX - t->display.SymbolX, length);
  EXPECT_EQ(t->display.VectorY, t->display.SymbolY);
  EXPECT_EQ(t.screen().PixelAt(t->display.VectorX, t->display.VectorY), 15);
  // The own station heads as its operator says.
  t->devices.OwnHeading = 180;
  t->core.Stations[0] = Rec("N0CALL", "@", "221200z", kLat, kLon, "/>", "000/030/");
  ASSERT_TRUE(DrawStation(t.program(), 0, kNormalColour));
  // The record's own course of 000 would point up. A positive difference, with y growing downward,
  // shows that OwnHeading was used instead.
  EXPECT_EQ(t->display.VectorY - t->display.SymbolY, 31);
}

TEST_F(PlotTest, DeadReckoningDrawsAheadOfTheReport) {
  t->config.DeadReckoning = -1;
  int slot = Add(Rec("K1ABC", "@", "221130z", kLat, kLon, "/>", "090/060/"));  // 30 min ago
  ASSERT_TRUE(DrawStation(t.program(), slot, kNormalColour));
  int reported = maps::ProjectX(t.program(), kLon);
  // Thirty minutes at 60 knots is 30 nautical miles, or 0.5 degree of latitude; divided by the
  // cosine it is about 0.64 degree of longitude, subtracted because the course is east.
  int ahead = maps::ProjectX(t.program(), kLon - 30.0 / 60 / t->maps.CosViewLat);
  EXPECT_NEAR(t->display.SymbolX, ahead, 1);
  EXPECT_EQ(t.screen().PixelAt(reported - 3, t->display.SymbolY), 15);  // the ring
  EXPECT_EQ(t.screen().PixelAt((reported + ahead) / 2, t->display.SymbolY), 7);
}

TEST_F(PlotTest, RadarAlarmForNewAndKnownStations) {
  auto& s = t->core;
  // The range is in degrees: the move to 0.5 degree from the centre is inside it, and the last
  // report, 11 degrees away, is outside.
  t->maps.RadarRange = 10;
  struct Case {
    const char* watch;
    bool new_slot;
    char flag;
    bool alarm;
  } cases[] = {{"N", false, ' ', false}, {"N", true, ' ', true},  {"A", false, ' ', true},
               {"S", false, ' ', false}, {"S", false, 'R', true}, {"S", true, ' ', false}};
  // "N" alarms for a new slot only, "A" for a known station as well, and "S" for a station flagged
  // 'R' but not for an unflagged new one. An alarm overwrites the flag with 'A'.
  for (const auto& c : cases) {
    t->maps.RadarWatch = c.watch;
    s.StationCount = 0;
    int slot = Add(Rec("K1ABC", "@", "221100z", kLat + 1, kLon, "/>", "", c.flag));
    s.NewSlotMark = c.new_slot;
    s.AlarmStation = core::kNoSlot;
    StoreAndPlot(t.program(), slot, Rec("K1ABC", "@", "221200z", kLat + 0.5, kLon, "/>"));
    EXPECT_EQ(s.AlarmStation, c.alarm ? slot : core::kNoSlot) << c.watch << c.new_slot << c.flag;
    EXPECT_EQ(s.Stations[slot][9], c.alarm ? 'A' : c.flag) << c.watch << c.new_slot << c.flag;
  }
  // Out of range: no alarm.
  t->maps.RadarWatch = "A";
  s.AlarmStation = core::kNoSlot;
  StoreAndPlot(t.program(), s.StationCount, Rec("K1ABC", "@", "221200z", kLat + 11, kLon, "/>"));
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
}

TEST_F(PlotTest, AskRadarRangeStoresDegreesAndTheMode) {
  // The answers must be queued before the call that reads them. An entry of 30 is stored as 30 /
  // 60 = 0.5 degree, and an empty entry keeps the old range while the mode is still replaced.
  t.Type("30\r");
  t.Keys({"R"});
  AskRadarRange(t.program());
  EXPECT_FLOAT_EQ(t->maps.RadarRange, 0.5f);
  EXPECT_EQ(t->maps.RadarWatch, "S");
  t.Type("\r");
  t.Keys({"ENTER"});
  AskRadarRange(t.program());
  EXPECT_FLOAT_EQ(t->maps.RadarRange, 0.5f);
  EXPECT_EQ(t->maps.RadarWatch, "N");
}

TEST_F(PlotTest, StepToStationWithNothingOnScreen) {
  Add(Rec("K1ABC", "@", "221200z", kLat + 5, kLon, "/-"));
  Add(Rec("K1ABD", "@", "221200z", kLat - 5, kLon, "/-"));
  t->core.Stations[0] = Rec("N0CALL", "@", "221200z", kLat + 3, kLon, "/-");
  // With the three stations 3 to 5 degrees away and the view reaching 0.32, nothing can be hooked,
  // so the starting slot comes back.
  EXPECT_EQ(StepToStation(t.program(), 1, ">"), 1);
  // The bottom row as the note draws it.
  TestProgram note;
  // The same note is drawn in a second program, so the bottom row can be compared pixel by pixel,
  // colours included.
  core::ShowStatusLine(
      note.program(),
      " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ", 14);
  for (int y = 24 * 14; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(t.screen().PixelAt(x, y), note.screen().PixelAt(x, y)) << x << "," << y;
  int shown = Add(Rec("K1ABE", "@", "221200z", kLat, kLon, "/-"));
  EXPECT_EQ(StepToStation(t.program(), 1, ">"), shown);
  EXPECT_EQ(t->core.HookedStation, shown);
  EXPECT_EQ(StepToStation(t.program(), 2, "<"), shown);  // back past slot 0, round to the top
}

TEST_F(PlotTest, LabelsBesideTheSymbol) {
  auto& k = t->stations.LastKey;
  DrawCallLabel(t.program(), 320, 175, "/>", 0, ' ', "K1ABC    ", 15);
  // Character cells are 8 pixels wide, so column 42 starts at x 336, 16 to the right of the
  // symbol's centre.
  EXPECT_EQ(t.RowText(13).substr(42, 6), "K1ABC ");
  DrawCallLabel(t.program(), 320, 175, "\\>", 0, ' ', "W3XYZ", 15);  // a row lower
  EXPECT_EQ(t.RowText(14).substr(42, 6), "W3XYZ ");
  struct Case {
    int x, y;
    const char* symbol;
    double age;
    char flag;
    const char* key;
  } hidden[] = {{616, 175, "/>", 0, ' ', ""}, {8, 175, "/>", 0, ' ', ""},
                {320, 10, "/>", 0, ' ', ""},  {320, 340, "/>", 0, ' ', ""},
                {320, 175, "/ ", 0, ' ', ""}, {320, 175, "/>", 3, ' ', "J"},
                {320, 175, "/>", 0, ' ', "*"}};
  for (const auto& c : hidden) {
    t.screen().Clear();
    k = c.key;
    DrawCallLabel(t.program(), c.x, c.y, c.symbol, c.age, c.flag, "HIDDEN", 15);
    EXPECT_EQ(Lit(), 0) << c.x << "," << c.y << " " << c.symbol << " " << c.key;
  }
  // The key that hid an unflagged label above lets one flagged 'T' through.
  k = "*";
  DrawCallLabel(t.program(), 320, 175, "/>", 0, 'T', "SHOWN", 15);
  EXPECT_NE(Lit(), 0);
  // Near the right edge the label is cut.
  k.clear();
  DrawCallLabel(t.program(), 600, 175, "/>", 0, ' ', "LONGCALL1", 15);
  // The label starts at 616 / 8 = column 77, which leaves room for two letters and a blank last
  // column.
  EXPECT_EQ(t.RowText(13).substr(77, 3), "LO ");
}

TEST_F(PlotTest, DisplayFilterHidesOthersUnlessMarked) {
  auto& st = t->stations;
  // This filter lets the weather station through but not the car. A 'T' flag or ShowAllStations
  // overrides it.
  st.DisplayFilter = "DoW";
  st.ShowAllStations = 0;
  int car = Add(Rec("K1ABC", "@", "221200z", kLat, kLon, "/>"));
  int wx = Add(Rec("K1WX", "@", "221200z", kLat + 0.1, kLon, "/_"));
  int tracked = Add(Rec("K1ABD", "@", "221200z", kLat - 0.1, kLon, "/>", "", 'T'));
  EXPECT_FALSE(DrawStation(t.program(), car, kNormalColour));
  EXPECT_TRUE(DrawStation(t.program(), wx, kNormalColour));
  EXPECT_TRUE(DrawStation(t.program(), tracked, kNormalColour));
  st.ShowAllStations = -1;
  EXPECT_TRUE(DrawStation(t.program(), car, kNormalColour));
}

TEST_F(PlotTest, WeatherAndStormColours) {
  int wx = Add(Rec("K1WX", "@", "221200z", kLat, kLon, "/_"));
  int lettered = Add(Rec("K1WY", "@", "221200z", kLat + 0.1, kLon, "N_"));
  int storm = Add(Rec("ALBERT", "*", "221200z", kLat - 0.1, kLon, "\\@", "000/000/TS>10&20"));
  ASSERT_TRUE(DrawStation(t.program(), wx, kNormalColour));
  EXPECT_EQ(ColoursNear(t->display.SymbolX, t->display.SymbolY, 5), std::set<int>{9});
  ASSERT_TRUE(DrawStation(t.program(), lettered, kNormalColour));
  EXPECT_TRUE(ColoursNear(t->display.SymbolX, t->display.SymbolY, 5).count(10));
  ASSERT_TRUE(DrawStation(t.program(), storm, kNormalColour));
  int x = t->display.SymbolX, y = t->display.SymbolY;
  EXPECT_TRUE(ColoursNear(x, y, 3).count(14)) << "a tropical storm is yellow";
  // Converts miles to pixels as for the coarse circles; the 10 and 20 in the storm's comment are
  // the radii of its two rings.
  auto ring = [&](double miles) {
    return static_cast<int>(std::lround(miles * t->maps.PixelsPerDegree / 51));
  };
  EXPECT_EQ(t.screen().PixelAt(x + ring(10), y), 12);
  EXPECT_EQ(t.screen().PixelAt(x + ring(20), y), 14);
}

TEST_F(PlotTest, DotsOnlyDrawsEveryStationAsADot) {
  t->maps.FeatureCalls = 0;
  int car = Add(Rec("K1ABC", "@", "221200z", kLat, kLon, "/-"));
  // Either switch is enough alone: the first pass sets only PlotDotsOnly, the second only
  // ReplayDots.
  for (bool replay : {false, true}) {
    t.screen().Clear();
    t->display.PlotDotsOnly = replay ? 0 : -1;
    t->stations.ReplayDots = replay;
    ASSERT_TRUE(DrawStation(t.program(), car, kNormalColour));
    int x = t->display.SymbolX, y = t->display.SymbolY;
    EXPECT_EQ(t.screen().PixelAt(x, y - 3), 0) << "no house";
    EXPECT_EQ(t.screen().PixelAt(x, y), 15) << "a dot";
    EXPECT_EQ(t.screen().PixelAt(x + 3, y), 15);
  }
}

TEST_F(PlotTest, RedrawStationsDrawsEveryStationOnScreen) {
  // The stations run north-east in steps of 0.05 degree; the last is 0.2 from the centre each way
  // and so still in view.
  for (int i = 0; i < 5; ++i)
    Add(Rec("K1AB" + std::to_string(i), "@", "221200z", kLat + 0.05 * i, kLon - 0.05 * i, "/-"));
  RedrawStations(t.program());
  for (int i = 0; i < 5; ++i) {
    int x = maps::ProjectX(t.program(), kLon - 0.05 * i);
    int y = maps::ProjectY(t.program(), kLat + 0.05 * i);
    EXPECT_EQ(t.screen().PixelAt(x, y - 3), 15) << i;
  }
}

}  // namespace
}  // namespace display
