#pragma once
// Polyline work for the map converter: clipping to a map's box, joining the
// pieces the data sets cut at their tile edges, and thinning a layer until
// a whole map fits the slot's record budget.

#include <vector>

namespace mapconv {

// Longitude west positive, as the map files count it.
struct GeoPoint {
  double lon = 0;
  double lat = 0;
};
using GeoLine = std::vector<GeoPoint>;

struct Box {
  double north = 0;
  double west = 0;  // west positive, west > east
  double south = 0;
  double east = 0;
  bool Contains(const GeoPoint& p) const {
    return p.lat <= north && p.lat >= south && p.lon <= west && p.lon >= east;
  }
};

// The parts of each line inside the box, cut where a line leaves it.
std::vector<GeoLine> ClipToBox(const std::vector<GeoLine>& lines, const Box& box);

// Chains lines whose ends meet (within about a metre) into longer lines.
std::vector<GeoLine> JoinLines(std::vector<GeoLine> lines);

struct PlanePoint {
  double x = 0;
  double y = 0;
};
using PlaneLine = std::vector<PlanePoint>;

// Douglas-Peucker thinning: keeps the points that stray more than
// `tolerance` from the line through their neighbours.
PlaneLine Simplify(const PlaneLine& line, double tolerance);

}  // namespace mapconv
