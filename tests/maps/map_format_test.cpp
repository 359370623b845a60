/*
 * Feeds map files to the parser as lines of text and checks the points and labels that land in a
 * MapSlot. Header supplies the eight opening lines, a test appends drawing and label lines, and
 * Parse runs them into a new slot. Slot arrays are read from index 1. A polyline opens with a
 * pen-up record, x 0 and the colour in y, and the end marker is a record too, so the point counts
 * exceed the points drawn. The last test sends one source through the writer and back in the three
 * formats.
 */
#include "maps/map_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace maps {
namespace {

// 200/350 to seven decimals; it shrinks y and leaves x alone.
constexpr double kAspect200 = 0.5714286;

// The format name must stay the eighth line, index 7, which the junk test below overwrites.
std::vector<std::string> Header(const std::string& format) {
  return {"39.5 origin lat",
          "77.25 origin lon",
          "100 units per degree",
          "0 a",
          "0 b",
          "0 c",
          "0 d",
          format};
}

// The default aspect of 1 keeps y as the file has it.
MapSlot Parse(const std::vector<std::string>& lines, double aspect = 1,
              ParseReport* report = nullptr) {
  MapSlot slot;
  ParseReport r = ParseMap(lines, aspect, slot);
  if (report) *report = r;
  return slot;
}

TEST(MapFormat, ThreeCharacterPointCarriesXAndY) {
  // The results fit codes counted from 27: C gives 40 = 5 x 8 + 0, A gives 38 x 16 + 5 = 613 and B
  // gives 39 x 8 + 0 = 312.
  Point3 p = DecodePoint3("ABC", 1);
  EXPECT_EQ(p.x, 613);  // h = 5, l = 0
  EXPECT_EQ(p.y, 312);
  EXPECT_EQ(DecodePoint3("ABC", kAspect200).y, 178);  // 312 x 200/350
  // The middle of a longer line is ignored: first, second and last count.
  EXPECT_EQ(DecodePoint3("ABxxC", 1).x, 613);
  // 15 and 16 in x, 7 and 8 in y, lie on both sides of the step where the third character's share
  // runs over into the first or second.
  for (int x : {0, 1, 15, 16, 800, kMaxPoint3X}) {
    for (int y : {0, 7, 8, 400, kMaxPoint3Y}) {
      Point3 back = DecodePoint3(EncodePoint3(x, y), 1);
      EXPECT_EQ(back.x, x);
      EXPECT_EQ(back.y, y);
    }
  }
  // Codes stay clear of the line ends and of DOS end-of-file.
  for (unsigned char c : EncodePoint3(0, 0)) EXPECT_GE(c, 27);
}

TEST(MapFormat, EachFormatReadsItsRecords) {
  // Plain: 0,0 then the colour line starts a polyline; 0,-1 ends the drawing.
  std::vector<std::string> plain = Header("Plain");
  for (const char* l :
       {"0,0", "9 Route 50", "10,20", "30,-40", "0,-1", "0 end", "\"TOWN, MD\",39,77,64"})
    plain.push_back(l);
  MapSlot s = Parse(plain, kAspect200);
  EXPECT_FLOAT_EQ(s.SlotLat, 39.5f);
  EXPECT_FLOAT_EQ(s.SlotLon, 77.25f);
  EXPECT_FLOAT_EQ(s.SlotScale, 100);
  ASSERT_EQ(s.SlotPointCount, 4);
  EXPECT_EQ(s.PointX[1], 0);
  // The colour shares the y array but isn't scaled: 9 stays 9.
  EXPECT_EQ(s.PointY[1], 9);
  EXPECT_EQ(s.PointX[2], 10);
  EXPECT_EQ(s.PointY[2], 11);  // 20 x 200/350
  // -40 x 0.5714286 = -22.86, so y is rounded to the nearest number; cutting the fraction would
  // give -22.
  EXPECT_EQ(s.PointY[3], -23);
  // The end marker, stored with x 0 and included in the count of 4.
  EXPECT_EQ(s.PointX[4], 0);
  ASSERT_EQ(s.SlotLabelCount, 1);
  // The quotes protect the comma and are dropped; the eight characters are padded to twelve.
  EXPECT_EQ(s.LabelText[1], "TOWN, MD    ");
  EXPECT_FLOAT_EQ(s.LabelRange[1], 64);

  // Compressed: whole-line markers with a leading blank, points in three characters.
  std::vector<std::string> compressed = Header("Compressed");
  for (const char* l : {" 0,0", "3 river", "ABC", "ABC", " 0,-1", "0 end", "AB,1,2,3"})
    compressed.push_back(l);
  s = Parse(compressed);
  ASSERT_EQ(s.SlotPointCount, 4);
  EXPECT_EQ(s.PointY[1], 3);
  EXPECT_EQ(s.PointX[2], 613);
  EXPECT_EQ(s.PointY[3], 312);
  EXPECT_EQ(s.SlotLabelCount, 1);

  // Line format: a colour, a comma and the points of one polyline.
  std::vector<std::string> line = Header("LineFormat");
  // Six characters make two points. Here the label follows the end line directly, without the
  // extra line the other formats have.
  for (const char* l : {"4,ABCDEF", "-1,", "X,1,2,3"}) line.push_back(l);
  s = Parse(line);
  ASSERT_EQ(s.SlotPointCount, 4);  // pen-up, two points, end marker
  EXPECT_EQ(s.PointX[1], 0);
  EXPECT_EQ(s.PointY[1], 4);
  EXPECT_EQ(s.PointX[2], 613);
  EXPECT_EQ(s.PointX[3], DecodePoint3("DEF", 1).x);
  EXPECT_EQ(s.SlotLabelCount, 1);
}

// Case and trailing blanks matter, and a name that doesn't match falls back to Plain.
TEST(MapFormat, FormatLineIsComparedAsAWhole) {
  EXPECT_EQ(FormatOf("Compressed"), MapFormat::Compressed);
  EXPECT_EQ(FormatOf("LineFormat"), MapFormat::LineFormat);
  EXPECT_EQ(FormatOf("compressed"), MapFormat::Plain);
  EXPECT_EQ(FormatOf("lineformat"), MapFormat::Plain);
  EXPECT_EQ(FormatOf("Compressed "), MapFormat::Plain);
  // Read as plain, a compressed file's " 0,0" is still a pen-up record.
  std::vector<std::string> lines = Header("compressed");
  for (const char* l : {" 0,0", "5", "12,34", "0,-1", "0"}) lines.push_back(l);
  MapSlot s = Parse(lines);
  ASSERT_EQ(s.SlotPointCount, 3);
  EXPECT_EQ(s.PointX[2], 12);
  EXPECT_EQ(s.PointY[2], 34);
}

TEST(MapFormat, LabelsAreCutToTwelveAndStopAtTheSlotLimit) {
  std::vector<std::string> lines = Header("Plain");
  lines.push_back("0,-1");
  lines.push_back("0");
  // Leading blanks go before the cut, so the twelve characters start at A.
  lines.push_back("  ABCDEFGHIJKLMNOP,38.5,76.25,16");
  // With the label above this makes 251, which tests the cut only while kMaxLabels is lower.
  for (int i = 0; i < 250; ++i) lines.push_back("T" + std::to_string(i) + ",1,2,3");
  ParseReport report;
  MapSlot s = Parse(lines, 1, &report);
  EXPECT_EQ(s.LabelText[1], "ABCDEFGHIJKL");
  EXPECT_FLOAT_EQ(s.LabelLat[1], 38.5f);
  EXPECT_FLOAT_EQ(s.LabelLon[1], 76.25f);
  EXPECT_EQ(s.SlotLabelCount, kMaxLabels);
  EXPECT_TRUE(report.labels_cut);
}

TEST(MapFormat, PointsStopAtTheSlotLimitAndTheLabelsStillLoad) {
  std::vector<std::string> lines = Header("LineFormat");
  std::string points;
  // x starts at 1 because x 0 marks a pen-up. Three lines of 1200 points and their colours ask for
  // 3603 records, which must stay above kMaxPoints.
  for (int i = 0; i < 1200; ++i) points += EncodePoint3(1 + i, 2);
  for (int i = 0; i < 3; ++i) lines.push_back("2," + points);
  lines.push_back("-1,");
  lines.push_back("AFTER,1,2,3");
  ParseReport report;
  MapSlot s = Parse(lines, 1, &report);
  EXPECT_EQ(s.SlotPointCount, kMaxPoints);
  EXPECT_TRUE(report.points_cut);
  // The parser must read on past the full point table to find the end line and the label after it.
  EXPECT_EQ(s.SlotLabelCount, 1);
  EXPECT_EQ(s.LabelText[1], "AFTER       ");
}

TEST(MapFormat, DamagedFilesKeepWhatWasReadAndNeverOverflow) {
  // Cut off in the middle of the drawing: the points so far, no labels.
  std::vector<std::string> cut = Header("Compressed");
  for (const char* l : {" 0,0", "3", "ABC"}) cut.push_back(l);
  ParseReport report;
  MapSlot s = Parse(cut, 1, &report);
  // The colour record and one point; no end marker is added for a file that breaks off.
  EXPECT_EQ(s.SlotPointCount, 2);
  EXPECT_TRUE(report.ended_early);
  // A pen-up at the very end with no colour line.
  std::vector<std::string> no_colour = Header("Plain");
  no_colour.push_back("0,0");
  EXPECT_EQ(Parse(no_colour).SlotPointCount, 1);
  // Only part of a header.
  s = Parse({"12"});
  EXPECT_FLOAT_EQ(s.SlotLat, 12);
  EXPECT_EQ(s.SlotPointCount, 0);
  // Numbers far out of range are clamped, not wrapped or undefined.
  std::vector<std::string> big = {"1e300",
                                  "-1e999",
                                  "nan",
                                  "0",
                                  "0",
                                  "0",
                                  "0",
                                  "Plain",
                                  "0,0",
                                  "99999 colour",
                                  "99999,-99999",
                                  "1e40,5",
                                  "0,-1",
                                  "0",
                                  "HUGE,1e39,-1e39,1e39"};
  s = Parse(big);
  // 1e300 is too large for a float and -1e999 even for a double, so both need clamping before they
  // are stored.
  EXPECT_TRUE(std::isfinite(s.SlotLat));
  EXPECT_TRUE(std::isfinite(s.SlotLon));
  EXPECT_EQ(s.SlotScale, 0);  // "nan" is no number
  EXPECT_EQ(s.PointY[1], 32767);
  EXPECT_EQ(s.PointX[2], 32767);
  EXPECT_EQ(s.PointY[2], -32768);
  EXPECT_EQ(s.PointX[3], 32767);
  EXPECT_TRUE(std::isfinite(s.LabelLat[1]));
  EXPECT_TRUE(std::isfinite(s.LabelRange[1]));
  // Binary junk: bytes of every value, long lines, no structure.
  std::vector<std::string> junk = Header("LineFormat");
  std::string bytes;
  // 37 is odd, so i x 37 runs through all 256 byte values before repeating, 16 times in 4096
  // bytes.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  junk.push_back(bytes);
  // Built by count, since a plain "\0" literal would give an empty string.
  junk.push_back(std::string(1, '\0'));
  junk.push_back(",");
  s = Parse(junk);
  // Junk has no right answer to compare, so just the table limit is checked.
  EXPECT_LE(s.SlotPointCount, kMaxPoints);
  junk[7] = "Compressed";
  s = Parse(junk);
  EXPECT_LE(s.SlotPointCount, kMaxPoints);
}

TEST(MapFormat, WriterAndReaderAgreeInEveryFormat) {
  MapSource source;
  source.lat = 39.6;
  source.lon = 77.3;
  source.scale = 670;
  // Records 1 to 4 are the river's pen-up and three points, so the state line's pen-up is record
  // 5.
  source.lines = {{3, "river", {{1, 0}, {40, 17}, {1615, 807}}},
                  {14, "state line", {{5, 5}, {6, 7}}}};
  // The comma in the first name tests the writer's quoting; both names are longer than twelve and
  // come back cut.
  source.labels = {{"Annapolis, MD", 38.98, 76.49, 64}, {"MD_ANNE ARUNDEL", 39.0, 76.6, 128}};
  for (MapFormat format : {MapFormat::Plain, MapFormat::Compressed, MapFormat::LineFormat}) {
    SCOPED_TRACE(std::string(FormatLine(format)));
    MapSlot s = Parse(WriteMapLines(source, format));
    EXPECT_FLOAT_EQ(s.SlotLat, 39.6f);
    EXPECT_FLOAT_EQ(s.SlotScale, 670);
    ASSERT_EQ(s.SlotPointCount, RecordCount(source));
    EXPECT_EQ(s.PointY[1], 3);
    EXPECT_EQ(s.PointX[4], 1615);
    EXPECT_EQ(s.PointY[4], 807);
    EXPECT_EQ(s.PointY[5], 14);
    ASSERT_EQ(s.SlotLabelCount, 2);
    EXPECT_EQ(s.LabelText[1], "Annapolis, M");
    EXPECT_EQ(s.LabelText[2], "MD_ANNE ARUN");
    EXPECT_FLOAT_EQ(s.LabelLon[1], 76.49f);
  }
}

}  // namespace
}  // namespace maps
