#include "stations/autotrack.h"

#include <cmath>

#include "core/program.h"
#include "maps/draw.h"
#include "stations/prompts.h"

namespace stations {

namespace {
// Pixel shape of the 350-line screen (640/350 x 3/4) and degrees to radians, as the map's
// projection has them.
constexpr double kPixelShape = 1.3714;
constexpr double kDegreesPerRadian = 57.296;
}  // namespace

bool KeepOnScreen(Program& p, double lat, double lon) {
  auto& c = p.maps;  // the view the map is drawn with
  if (std::fabs(lon - c.ViewLon) >= 1) return false;
  double lon_factor = kPixelShape * std::cos(c.ViewLat / kDegreesPerRadian);
  if (lon_factor <= 0) return false;
  double half_width = c.ViewRange / (50 * lon_factor);
  double half_height = 0.7 * c.ViewRange / 50;
  bool moved = false;
  if (std::fabs(c.ViewLon - lon) > half_width) {
    c.ViewLon = lon - 0.8 * half_width * (c.ViewLon > lon ? 1 : -1);
    moved = true;
  }
  if (std::fabs(c.ViewLat - lat) > half_height) {
    c.ViewLat = lat - 0.8 * half_height * (c.ViewLat > lat ? 1 : -1);
    moved = true;
  }
  if (moved) {
    maps::DrawMap(p);
    ShowTopLine(p, "   AUTO-TRACK MODE IS ON", 14);
  }
  return moved;
}

}  // namespace stations
