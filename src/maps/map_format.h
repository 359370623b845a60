#pragma once
// The three text forms of a map file, read into a map slot and written back.
//
// Reading never trusts the file: every number is clamped to what the 16-bit
// point tables and the drawing can hold, a map stops storing at 3000 records
// or 199 labels (the rest of the drawing is skipped, the labels are still
// read), and a file that ends early keeps what was read.  The writer is the
// one the map converter (tools/mapconv) uses, so the shipped maps and the
// reader agree by construction.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_slot.h"

namespace maps {

enum class MapFormat { Plain, Compressed, LineFormat };

// Line 8 of the header, compared as a whole ("compressed" is plain).
MapFormat FormatOf(std::string_view format_line);
std::string_view FormatLine(MapFormat format);

struct Point3 {
  int x = 0;
  int y = 0;
};

// Three-character point code: the first, the second and the last character
// carry x and y (y already multiplied by the vertical aspect and rounded).
Point3 DecodePoint3(std::string_view text, double aspect);

// Largest map coordinates the three-character code can carry.
inline constexpr int kMaxPoint3X = 1615;
inline constexpr int kMaxPoint3Y = 807;
bool FitsPoint3(int x, int y);
// Needs FitsPoint3(x, y); the y given is before any aspect factor.
std::string EncodePoint3(int x, int y);

// Number lines and comma lists as maps and map lists write them.
double NumberLineValue(std::string_view line);
// A comma list read field by field: texts up to the next comma (leading
// blanks dropped, double quotes may enclose commas), numbers by their
// leading value.
class ListReader {
 public:
  explicit ListReader(std::string_view line) : rest_(line) {}
  std::string Text();
  double Number();

 private:
  std::string_view rest_;
};

struct ParseReport {
  std::string format_line;
  bool points_cut = false;   // more records than the slot holds
  bool labels_cut = false;   // more labels than the slot holds
  bool ended_early = false;  // no end marker before the end of the file
};

// Reads a whole map file (its lines, without line ends) into `slot`:
// header, drawing records and labels.  Leaves SlotFile and SlotAge alone.
ParseReport ParseMap(const std::vector<std::string>& lines, double aspect, MapSlot& slot);

// Reads label lines from `first` on into the slot; sets SlotLabelCount.
bool ReadLabels(const std::vector<std::string>& lines, std::size_t first, MapSlot& slot);

// What the converter hands the writer: coordinates in map units from the
// origin (x east, y south, no aspect factor), x never 0 (0 is pen-up).
struct MapPolyline {
  int colour = 0;
  std::string name;
  std::vector<Point3> points;
};

struct MapLabel {
  std::string text;
  double lat = 0;
  double lon = 0;
  double range = 0;
};

struct MapSource {
  double lat = 0;    // origin, north-west corner
  double lon = 0;    // west positive
  double scale = 0;  // map units per degree
  double south = 0;  // only written as header information
  double east = 0;
  std::string title;
  std::vector<MapPolyline> lines;
  std::vector<MapLabel> labels;
};

// Records the source takes in a slot: one pen-up per polyline, its points,
// and the end marker.
int RecordCount(const MapSource& source);

// The file's lines (to be written with CR LF).  Points beyond what the
// format carries are clamped, and an x of 0 (a pen-up) becomes 1; the
// converter keeps its points in range.
std::vector<std::string> WriteMapLines(const MapSource& source, MapFormat format);

}  // namespace maps
