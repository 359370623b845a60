// Real shoreline and boundary data (GSHHG and DCW extracts of the Chesapeake
// in the shared corpora) through the map writer and back through the reader.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "maps/map_format.h"
#include "support/test_program.h"

namespace maps {
namespace {

struct Geo {
  double lon = 0;  // west positive
  double lat = 0;
};

std::vector<std::vector<Geo>> ReadGmt(const std::filesystem::path& path) {
  std::vector<std::vector<Geo>> lines;
  std::ifstream in(path);
  std::string row;
  while (std::getline(in, row)) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty()) continue;
    if (row[0] == '>') {
      lines.emplace_back();
      continue;
    }
    if (lines.empty()) lines.emplace_back();
    std::size_t gap = row.find_first_of(" \t");
    if (gap == std::string::npos) continue;
    double lon = core::Val(row.substr(0, gap));
    if (lon > 180) lon -= 360;  // DCW writes 0..360 east
    lines.back().push_back({-lon, core::Val(row.substr(gap))});
  }
  return lines;
}

TEST(CorpusMaps, ChesapeakeExtractsSurviveEveryFormat) {
  std::filesystem::path gis = vorntest::CorporaDir() / "gis";
  if (!std::filesystem::exists(gis)) GTEST_SKIP() << "no shared corpora";
  struct File {
    const char* name;
    int colour;
  } files[] = {{"gshhg-i-chesapeake-shore.txt", 11},
               {"gshhg-i-chesapeake-stateborders.txt", 14},
               {"gshhg-i-chesapeake-rivers.txt", 3},
               {"dcw-US.DC-boundary.txt", 6}};
  // Borders and rivers reach a little outside the shore's box: 80 W to 75 W, 35 N to 40 N.
  MapSource source;
  source.lat = 40.0;
  source.lon = 80.01;  // keeps every x at 1 or more: x 0 is a pen-up record
  source.scale = 160;  // 5 degrees in 800 units: the three-character code's range
  std::vector<Geo> expected;
  for (const File& f : files) {
    for (const auto& line : ReadGmt(gis / f.name)) {
      MapPolyline poly{f.colour, f.name, {}};
      for (const Geo& g : line) {
        int x = static_cast<int>(std::lround((source.lon - g.lon) * source.scale));
        int y = static_cast<int>(std::lround((source.lat - g.lat) * source.scale));
        ASSERT_TRUE(FitsPoint3(x, y) && x > 0) << f.name << " " << g.lon << " " << g.lat;
        poly.points.push_back({x, y});
        expected.push_back(g);
      }
      if (!poly.points.empty()) source.lines.push_back(poly);
    }
  }
  ASSERT_LE(RecordCount(source), kMaxPoints);
  EXPECT_GT(expected.size(), 2000u);
  for (MapFormat format : {MapFormat::Plain, MapFormat::Compressed, MapFormat::LineFormat}) {
    SCOPED_TRACE(std::string(FormatLine(format)));
    MapSlot slot;
    ParseReport report = ParseMap(WriteMapLines(source, format), 1, slot);
    EXPECT_FALSE(report.ended_early);
    ASSERT_EQ(slot.SlotPointCount, RecordCount(source));
    std::size_t k = 0;
    double worst = 0;
    for (int i = 1; i <= slot.SlotPointCount; ++i) {
      if (slot.PointX[i] == 0) continue;
      ASSERT_LT(k, expected.size());
      double lon = slot.SlotLon - slot.PointX[i] / slot.SlotScale;
      double lat = slot.SlotLat - slot.PointY[i] / slot.SlotScale;
      worst = std::max({worst, std::fabs(lon - expected[k].lon), std::fabs(lat - expected[k].lat)});
      ++k;
    }
    EXPECT_EQ(k, expected.size());
    EXPECT_LE(worst, 0.5 / source.scale + 1e-4);  // half a map unit
  }
}

}  // namespace
}  // namespace maps
