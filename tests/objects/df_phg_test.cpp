/*
 * Checks how power, direction and bearing reports in a station record are read, typed in, measured
 * and drawn. Records are built as fixed 80-column strings, so most expectations are column slices
 * of a record or pixels of the simulated screen. Typed answers are queued first and the entry
 * function under test is then called, which takes them in order. Drawing tests set the view,
 * project a position to pixels and probe colours there. The fixture supplies the program, its
 * screen and a view centred on 39 N 77 W, while the reading test needs none of that and compares
 * two readers.
 */
#include "objects/df_phg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string_view>
#include <vector>

#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "objects/df.h"
#include "support/golden.h"
#include "support/test_program.h"

namespace objects {
namespace {

using core::Mid;
using core::PadTo;

// Column layout that the slices below rely on: call in 1-9, " @" in 10-11, time stamp in 12-18,
// position in 19-36 with the symbol code in 37, and the comment from 38. A position argument must
// therefore be 19 characters, symbol code included, or the later fields shift.
std::string Rec(const std::string& call, const std::string& position, const std::string& comment) {
  return PadTo(PadTo(call, 9) + " @221200z" + position + comment, 80);
}

// Slot 0 holds the own station, so stations that a test adds start at slot 1. West longitude is
// positive here: ViewLon 77 matches 07700.00W. The projection is updated last because it depends
// on the view set just before it.
class DfPhgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tp->core.ZuluStamp = "221200z";
    tp->core.Stations[0] = Rec("N0CALL", "3900.00N/07700.00W-", "");
    tp->core.CurPage = " MP";
    maps::LoadMapList(tp.program());
    auto& m = tp->maps;
    m.ViewLat = 39, m.ViewLon = 77, m.ViewRange = 64;
    maps::UpdateProjection(tp.program());
  }
  // Each answer is typed and ended with ENTER.
  void Answers(const std::vector<std::string>& lines) {
    // An empty string becomes a bare ENTER, which accepts the prompt's default.
    for (const auto& line : lines) tp.Type(line + "\r");
  }
  // Raises the count before storing, so the count is also the slot of the newest record. The
  // returned slot lets a test find the record again.
  int Add(const std::string& record) {
    auto& s = tp->core;
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = record;
    return s.StationCount;
  }
  // Scans the whole screen, so a label or symbol in the same colour would be counted too. Tests
  // clear the screen before drawing what they want to count.
  int CountColour(int colour) {
    int n = 0;
    auto& screen = tp.screen();
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) n += screen.PixelAt(x, y) == colour;
    return n;
  }
  vorntest::TestProgram tp;
};

// The extension as read from a blank-trimmed copy of the record, the reading ReadExtension
// must match.
Extension ReadFromTrimmedCopy(std::string_view record_in, std::string_view symbol) {
  using core::InStr;
  std::string record = core::RTrim(record_in);
  Extension ext;
  std::string head = Mid(record, 38, 3);
  std::string separator = Mid(record, 41, 1);
  // The head matches at any offset in the list, so "G/D" and "S/R" pass as well as the three real
  // names. The length test rejects a record that ends inside columns 38-40, and the blank test
  // rejects three spaces.
  if (!core::Trim(head).empty() && head.size() == 3 && InStr("PHG/DFS/Rng", head) > 0) {
    ext.phg = PadTo(Mid(record, 38, 7), 7);
  } else if (separator == "/" || separator == "@" || separator == "1") {
    ext.phg = "PHG3020";
    ext.course_text = PadTo(Mid(record, 38, 3), 3);
    ext.speed_text = PadTo(Mid(record, 42, 3), 3);
    // A percent sign anywhere voids the whole field: "09%" reads as 0, not 9.
    auto value = [](const std::string& text) {
      return InStr(text, "%") > 0 ? 0.0 : core::Val(text);
    };
    ext.course = value(ext.course_text);
    ext.speed = value(ext.speed_text);
    // A "1" in place of the slash is the thousands digit of the speed: "0901005" is course 90 and
    // speed 1005.
    if (separator == "1") ext.speed += 1000;
  } else {
    ext.comment_column = 38;
  }
  // The quality field ends in column 52, so a shorter record has no complete report. The length is
  // taken after trimming: "225/000/270/729" from column 38 ends exactly at 52 and is read as
  // bearing 270 and 729.
  if (!symbol.empty() && symbol.back() == '\\' && record.size() > 51) {
    ext.bearing = Mid(record, 46, 3);
    ext.nrq = Mid(record, 50, 3);
  }
  // Zero values get one spelling, so blank, damaged or zero fields compare equal as "000". This
  // also covers records that have no course or speed at all.
  if (ext.course == 0) ext.course_text = "000";
  if (ext.speed == 0) ext.speed_text = "000";
  return ext;
}

// The fixed seed makes a failing record come back on the next run. The first part is exhaustive
// over 13 characters, 2197 fields in three placements; the second damages whole comments at
// random.
TEST(ReadExtension, AgreesWithTheReadingOfATrimmedCopyOnAnyRecord) {
  // Courses and speeds, reach texts and DF reports, whole or damaged, cut anywhere.
  std::mt19937 random(3030);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  const std::vector<std::string> comments = {
      "090/005Mobile", "270/025/A=001234", "PHG5130/Home", "DFS2360", "Rng0050", "G/D",
      "S/R1",          "   /   ",          "...@...",      "0901005", "09%/0%5", "1.5/2e3",
      "-12/-05",       "225/000/270/729",  "HG/ abc",      "",        " 90/ 12", "9  / 5 x",
      "1 2@12 ",       "\t90/\t5",
  };
  // Every field of three characters that a number can be read from, as course and as speed.
  const std::string field_chars = " 019.eE+-\t%xL";
  for (char a : field_chars)
    for (char b : field_chars)
      for (char c : field_chars) {
        const std::string field{a, b, c};
        // The field is tried as course, as speed, and as both around a "1" separator, where 1000
        // is added to the speed.
        for (std::string comment : {field + "/045", "090/" + field, field + "1" + field}) {
          std::string record = Rec("K1ABC", "3900.00N/07700.00W>", comment);
          const Extension plain = ReadFromTrimmedCopy(record, "/>");
          const objects::Motion motion = objects::ReadMotion(record);
          ASSERT_EQ(motion.course, plain.course) << record;
          ASSERT_EQ(motion.speed, plain.speed) << record;
        }
      }
  for (int i = 0; i < 20000; ++i) {
    std::string comment = comments[random() % comments.size()];
    for (int k = 0, n = static_cast<int>(random() % 3); k < n && !comment.empty(); ++k)
      comment[random() % comment.size()] = pick(" /@1%.0123456789PHGDFSRngxe+-\t");
    std::string record = Rec("K1ABC", "3900.00N/07700.00W>", comment);
    // A tail of up to 29 equal characters, blanks or x, makes records longer than 80 columns and
    // tests where trimming stops.
    if (random() % 4 == 0) record += std::string(random() % 30, pick(" x"));
    // Cuts to 30-59 columns, which can end the record before the extension, inside it, or on
    // either side of column 52.
    if (random() % 4 == 0) record = record.substr(0, 30 + random() % 30);
    // Two of these symbols end in a backslash and so ask for a bearing; the empty one checks that
    // no last character is read from nothing.
    for (std::string_view symbol : {"/>", "\\\\", "/\\", ""}) {
      Extension fast = ReadExtension(record, symbol), plain = ReadFromTrimmedCopy(record, symbol);
      ASSERT_EQ(fast.course, plain.course) << record;
      ASSERT_EQ(fast.speed, plain.speed) << record;
      ASSERT_EQ(fast.course_text, plain.course_text) << record;
      ASSERT_EQ(fast.speed_text, plain.speed_text) << record;
      ASSERT_EQ(fast.bearing, plain.bearing) << record;
      ASSERT_EQ(fast.nrq, plain.nrq) << record;
      ASSERT_EQ(fast.comment_column, plain.comment_column) << record;
      ASSERT_EQ(fast.phg, plain.phg) << record;
      const objects::Motion motion = objects::ReadMotion(record);
      ASSERT_EQ(motion.course, plain.course) << record;
      ASSERT_EQ(motion.speed, plain.speed) << record;
    }
  }
}

// Each digit encodes one answer: 50 W is the rounded square root 7, 20 ft is one doubling of 10
// ft, 3 dB stays 3, and 90 degrees is two steps of 45, giving PHG7132. Blank answers give 3, 1, 3
// and 0. 100 W would be 10 and is held at 9.
TEST_F(DfPhgTest, PowerHeightGainEntryWritesTheOwnExtension) {
  struct Case {
    std::vector<std::string> answers;
    const char* comment;
    const char* written;  // columns 38 on
  } cases[] = {
      {{"50", "20", "3", "90"}, "", "PHG7132/"},
      {{"", "", "", ""}, "", "PHG3130/"},
      // Course and speed give way; a plain comment moves over.
      {{"", "", "", ""}, "090/025/heading home", "PHG3130/heading home"},
      {{"", "", "", ""}, "just a comment", "PHG3130/just a comment"},
      {{"", "", "", ""}, "PHG5130/old phg", "PHG3130/old phg"},
      // Heights clamp to one digit: 10000 ft would be 10, 5 ft is below 10.
      {{"", "10000", "", ""}, "", "PHG3930/"},
      {{"", "5", "", ""}, "", "PHG3030/"},
      {{"100", "0", "0", "360"}, "", "PHG9008/"},
  };
  for (const auto& c : cases) {
    tp->core.Stations[0] = Rec("N0CALL", "3900.00N/07700.00W-", c.comment);
    Answers(c.answers);
    EnterOwnPhg(tp.program());
    EXPECT_EQ(core::RTrim(Mid(tp->core.Stations[0], 38)), c.written) << c.comment;
    // Only the columns from 38 on may change; call, stamp, position and symbol must survive the
    // edit.
    EXPECT_EQ(Mid(tp->core.Stations[0], 1, 37),
              Mid(Rec("N0CALL", "3900.00N/07700.00W-", ""), 1, 37));
  }
  // An area object's columns hold its shape and stay.
  std::string area = Rec("AREA", "3900.00N\\07700.00Wl", "438/554");
  std::string record = area;
  // Usable answers are queued so that an unwanted edit would show: they would turn the shape into
  // PHG7132.
  Answers({"50", "20", "3", "90"});
  EnterPhg(tp.program(), 1, record);
  EXPECT_EQ(record, area);
}

// Magnetic answers add the variation, 45 - 10 = 35, and relative ones add the vehicle heading, 350
// + 30 = 380, wrapped to 020. A plain 360 is kept and not folded to 000, since 000 stands for no
// bearing.
TEST_F(DfPhgTest, HeadingsFromAnswers) {
  auto& p = tp.program();
  p.config.MagVariation = -10;
  p.devices.OwnHeading = 30;
  EXPECT_EQ(HeadingFromAnswer(p, "45M"), "035");
  EXPECT_EQ(HeadingFromAnswer(p, "350R"), "020");
  EXPECT_EQ(HeadingFromAnswer(p, "360"), "360");
  EXPECT_EQ(HeadingFromAnswer(p, "90"), "090");
  // West of north by variation: still a compass bearing.
  EXPECT_EQ(HeadingFromAnswer(p, "5M"), "355");
  // Relative without a vehicle heading: none, and the operator is told.
  p.devices.OwnHeading = 0;
  EXPECT_EQ(HeadingFromAnswer(p, "350R"), "000");
  EXPECT_NE(
      tp.RowText(p.core.ScreenRows - 2, {.frame_colour = 14}).find("Vehicle HEADING is ZERO!"),
      std::string::npos);
}

// The middle digit of the three is the range as a power of two: 8 miles gives 3, 64 gives 6, and
// 1024 would be 10 but is held at 9. For quality, ENTER gives 8 and x gives a question mark.
TEST_F(DfPhgTest, DfEntryWritesBearingRangeAndQuality) {
  auto& p = tp.program();
  struct Case {
    float range;
    const char* bearing;
    const char* quality;
    const char* written;  // columns 45-61
  } cases[] = {
      {1024, "45", "5", "/045/995/DFreport"},
      {8, "45", "5", "/045/935/DFreport"},
      {64, "270", "\r", "/270/968/DFreport"},
      {64, "270", "x", "/270/96?/DFreport"},
  };
  for (const auto& c : cases) {
    p.maps.ViewRange = c.range;
    std::string record = Rec("N0CALL", "3900.00N/07700.00W-", "090/025/");
    Answers({c.bearing});
    // Quality is a single key, so it is typed without ENTER; an extra one would stay queued for
    // the next case.
    tp.Type(c.quality);
    // Set again for each case, because the entry shortens it to 5 and a leftover 5 would prove
    // nothing.
    p.radio.PositionInterval = 600;
    EnterDfReport(p, record);
    EXPECT_EQ(Mid(record, 45, 17), c.written) << c.range;
    EXPECT_EQ(Mid(record, 37, 8), "\\090/025") << "symbol code, course and speed";
    EXPECT_EQ(p.radio.PositionInterval, 5);
    EXPECT_EQ(p.radio.NextPositionTime, p.platform.Seconds());
    EXPECT_EQ(p.objects.DfBeamTime, p.platform.Seconds());
  }
  // Omni: a DFS extension and an empty bearing field.
  std::string record = Rec("N0CALL", "3900.00N/07700.00W-", "");
  // Bearing 0 selects the omni report. The 7 becomes its first digit, and the three blanks give 1,
  // 3 and 0 as in the power entry.
  Answers({"0", "7", "", "", ""});
  EnterDfReport(p, record);
  EXPECT_EQ(Mid(record, 38, 16), "DFS7130/       /");
  // Nothing typed, or a bearing that comes to 000: the record stays.
  for (const char* answer : {"", "0M"}) {
    std::string kept = Rec("N0CALL", "3900.00N/07700.00W-", "comment");
    record = kept;
    // With no variation "0M" stays at 000; the -10 used in the heading test would turn it into
    // 350.
    p.config.MagVariation = 0;
    Answers({answer});
    EnterDfReport(p, record);
    EXPECT_EQ(record, kept) << answer;
  }
}

// PHG5130 is 25 W, 20 ft and 3 dB, a gain factor of about 2: the root of 2 x 20 x root(25/10 x
// 2/2) is about 7.95 miles. The last digit times 45 is the direction. A DFS text depends on the
// mode as well, so DFS9130 reaches 2.10 miles in mode 2 and 6.32 in mode -1.
TEST_F(DfPhgTest, RangesOfPhgDfsAndRangeTexts) {
  auto& p = tp.program();
  struct Case {
    const char* text;
    int phg_mode;
    double miles, direction;
  } cases[] = {
      {"PHG5130", -1, 7.95, 0}, {"PHG2362", -1, 11.95, 90}, {"PHG0010", -1, 2.12, 0},
      {"DFS0130", 2, 6.69, 0},  {"DFS9130", 2, 2.10, 0},    {"DFS9130", -1, 6.32, 0},
      {"Rng0050", -1, 50, 0},   {"090/025", -1, 10, 0},     {"PHG2992", -1, 113.61, 90},
  };
  for (const auto& c : cases) {
    p.display.PhgMode = c.phg_mode;
    Reach reach = PhgRange(p, c.text);
    EXPECT_NEAR(reach.miles, c.miles, 0.01) << c.text;
    EXPECT_EQ(reach.direction, c.direction) << c.text;
  }
}

TEST_F(DfPhgTest, PhgCirclesAroundAndAheadOfTheirStations) {
  auto& p = tp.program();
  auto& d = p.display;
  d.PhgMode = -1;
  const double pixels_per_mile = p.maps.PixelsPerDegree / 51;
  // PHG5130 around the symbol; PHG2362 a third of its radius east of it.
  struct Case {
    const char* phg;
    double miles, east_miles;
  } cases[] = {{"PHG5130", 7.95, 0}, {"PHG2362", 11.95, 11.95 / 3}};
  for (const auto& c : cases) {
    tp.screen().Clear(0);
    std::string record = Rec("K1ABC", "3900.00N/07700.00W-", std::string(c.phg) + "/");
    // The drawing function is called directly, so the test sets the symbol's pixel position
    // itself.
    d.SymbolX = maps::ProjectX(p, 77), d.SymbolY = maps::ProjectY(p, 39);
    DrawPhgCircle(p, record, ReadExtension(record, "/-"), 39, 77, 13);
    int radius = static_cast<int>(std::lround(c.miles * pixels_per_mile));
    // Longitude grows to the west, so moving east subtracts. The shift uses 60 miles to a degree
    // while the radius above uses 51; the two scales are separate and must not be merged.
    int centre_x = maps::ProjectX(p, 77 - c.east_miles / 60);
    // Hits at equal distances on both sides fix centre and radius together, and the empty middle
    // shows an outline, not a disc.
    EXPECT_EQ(tp.screen().PixelAt(centre_x + radius, d.SymbolY), 13) << c.phg;
    EXPECT_EQ(tp.screen().PixelAt(centre_x - radius, d.SymbolY), 13) << c.phg;
    EXPECT_EQ(tp.screen().PixelAt(centre_x, d.SymbolY), 0) << c.phg;
  }
  // After a DF plot the outlines of DFS reports stay away.
  tp.screen().Clear(0);
  d.PhgMode = 3;
  std::string dfs = Rec("DF1", "3900.00N/07700.00W-", "DFS5130/");
  DrawPhgCircle(p, dfs, ReadExtension(dfs, "/-"), 39, 77, 13);
  EXPECT_EQ(CountColour(13), 0);
}

// The middle digit gives the length as a power of two, so 953 runs 32 miles and 989 runs 256. The
// last digit picks the dash density, and a 0 there, an all-zero group or bearing 000 draws
// nothing.
TEST_F(DfPhgTest, BearingLinesByRangeAndQuality) {
  auto& p = tp.program();
  auto& d = p.display;
  struct Case {
    const char* bearing_nrq;
    double miles;   // 0: no line
    int lit_of_16;  // dash pattern's lit pixels in 16
  } cases[] = {
      {"090/953", 32, 6}, {"090/989", 256, 16}, {"090/980", 0, 0},
      {"090/000", 0, 0},  {"000/953", 0, 0},    {"090/951", 32, 2},
  };
  for (const auto& c : cases) {
    tp.screen().Clear(0);
    std::string record =
        Rec("DF1", "3900.00N\\07700.00W\\", "000/000/" + std::string(c.bearing_nrq) + "/");
    d.SymbolX = maps::ProjectX(p, 77), d.SymbolY = maps::ProjectY(p, 39);
    DrawDfLine(p, record, ReadExtension(record, "\\\\"), 39, 77);
    int lit = CountColour(14);
    if (c.miles == 0) {
      EXPECT_EQ(lit, 0) << c.bearing_nrq;
      continue;
    }
    // A long line leaves the 640-pixel screen, so the expected end is held at the last column.
    int end = std::min(639, maps::ProjectX(p, 77 - c.miles / 60));
    int length = end - d.SymbolX + 1;
    // The length need not be a multiple of 16, so a partly drawn dash may shift the count by a few
    // pixels. For the same reason the last lit pixel may lie up to one pattern short of the end.
    EXPECT_NEAR(lit, length * c.lit_of_16 / 16.0, 3) << c.bearing_nrq;
    int last_lit = 0;
    for (int x = 0; x < 640; ++x)
      if (tp.screen().PixelAt(x, d.SymbolY) == 14) last_lit = x;
    EXPECT_NEAR(last_lit, end, 16) << c.bearing_nrq;
  }
  // 8 x ViewRange caps the length.
  p.maps.ViewRange = 2;
  // The projection must follow the new range. With range 2 the cap is 16 miles, so asking for 1000
  // lands on the same pixel.
  maps::UpdateProjection(p);
  Pixel capped = PointAtBearing(p, 90, 1000, 39, 77), sixteen = PointAtBearing(p, 90, 16, 39, 77);
  EXPECT_EQ(capped.x, sixteen.x);
  EXPECT_EQ(capped.y, sixteen.y);
}

// The radii 6.69 and 2.1 are the mode 2 values of the range test. Samples inside and outside each
// radius show a filled disc of the right size: colour 8 for strength 0, colour 12 for strength 9.
TEST_F(DfPhgTest, DfPlotPaintsOmniReportsByStrength) {
  auto& p = tp.program();
  tp.screen().Clear(0);
  int not_heard = Add(Rec("DF0", "3910.00N/07720.00W-", "DFS0130/"));
  int strong = Add(Rec("DF9", "3850.00N/07640.00W-", "DFS9130/"));
  Add(Rec("PHG1", "3900.00N/07700.00W-", "PHG5130/"));
  // The pixel at a fraction of a circle's radius west of the station (its label is east).
  auto at = [&](int slot, double miles, double fraction) {
    auto pos = core::RecordLatLon(p.core.Stations[static_cast<size_t>(slot)]);
    int dx = static_cast<int>(std::lround(fraction * miles * p.maps.PixelsPerDegree / 51));
    return tp.screen().PixelAt(maps::ProjectX(p, pos.lon) - dx, maps::ProjectY(p, pos.lat));
  };
  PlotDfReports(p, -1);
  EXPECT_EQ(p.display.PhgMode, 3);
  EXPECT_EQ(at(not_heard, 6.69, 0), 8);
  EXPECT_EQ(at(not_heard, 6.69, 0.9), 8);
  EXPECT_EQ(at(not_heard, 6.69, 1.2), 0);
  EXPECT_EQ(at(strong, 2.1, 0), 12);
  EXPECT_EQ(at(strong, 2.1, 0.8), 12);
  EXPECT_EQ(at(strong, 2.1, 1.4), 0);
  // Heard only.
  tp.screen().Clear(0);
  PlotDfReports(p, 1);
  EXPECT_EQ(at(not_heard, 6.69, 0), 0);
  EXPECT_EQ(at(strong, 2.1, 0), 12);
}

// The ENTER case must stay first: it expects the untouched state, kind 0 and plot off, which later
// keys change.
TEST_F(DfPhgTest, PlotsMenuSwitchesThePlots) {
  auto& p = tp.program();
  struct Case {
    const char* key;
    int code, kind;
    bool plot;
  } cases[] = {{"\r", 5, 0, false},
               {"O", 1, -1, true},
               {"H", 1, 1, true},
               {"N", 1, 0, true},
               {"Z", 1, 0, true}};
  for (const auto& c : cases) {
    p.maps.RedrawMode = 0;
    tp.Type(c.key);
    EXPECT_EQ(DfMenu(p), c.code) << c.key;
    EXPECT_EQ(p.objects.DfPlotKind, c.kind) << c.key;
    EXPECT_EQ(DfPlotOn(p), c.plot) << c.key;
    EXPECT_EQ(p.maps.RedrawMode, c.plot ? 1 : 0) << c.key;
  }
  // Choosing the circles turns the DF plot off, so the two choices replace each other.
  EXPECT_EQ(PhgPlot(p), 1);
  EXPECT_EQ(p.display.PhgMode, -1);
  EXPECT_FALSE(DfPlotOn(p));
  ResetPlots(p);
  EXPECT_EQ(p.display.PhgMode, 0);
}

// PHG circles of every station, then the DF plot over them, on the bay map.
TEST_F(DfPhgTest, PhgCirclesAndDfPlotGolden) {
  auto& p = tp.program();
  auto& m = p.maps;
  m.ViewLat = 38.98f, m.ViewLon = 76.49f, m.ViewRange = 32;
  tp->core.Stations[0] = Rec("N0CALL", "3858.80N/07629.40W-", "PHG5130/");
  Add(Rec("W3PHG", "3905.00N/07640.00W#", "PHG2362/digi"));
  Add(Rec("K3MOV", "3850.00N/07620.00W>", "090/025/"));
  Add(Rec("DF0", "3912.00N/07615.00W-", "DFS0130/"));
  Add(Rec("DF5", "3845.00N/07645.00W-", "DFS5130/"));
  Add(Rec("DF9", "3855.00N/07650.00W-", "DFS9130/"));
  Add(Rec("BRG1", "3908.00N\\07625.00W\\", "000/000/200/953/DFreport"));
  p.display.PhgMode = -1;
  maps::ChooseMap(p);
  // Set directly instead of through the menu, so no key has to be queued. The map is drawn once
  // before this, with the circles alone, and once after it.
  p.objects.DfPlot = true;
  p.objects.DfPlotKind = -1;
  maps::ChooseMap(p);
  EXPECT_TRUE(vorntest::MatchesGolden(tp, "phg-df-plot"));
}

}  // namespace
}  // namespace objects
