#include "stations/autotrack.h"

#include <cmath>

#include "core/program.h"
#include "core/prompts.h"
#include "maps/maplist.h"

namespace stations {

bool KeepOnScreen(Program& p, double lat, double lon) {
  auto& m = p.maps;
  // A wild position does not drag the map.
  if (std::fabs(lon - m.ViewLon) >= 1) return false;
  // The longitude scale of the last drawing, which is that of the view's latitude.
  double lon_factor = m.LonFactor > 0 ? m.LonFactor : 1.3714;
  double half_width = m.ViewRange / (50 * lon_factor);
  double half_height = 0.7 * m.ViewRange / 50;
  bool moved = false;
  if (std::fabs(m.ViewLon - lon) > half_width) {
    m.ViewLon = static_cast<float>(lon - 0.8 * half_width * (m.ViewLon > lon ? 1 : -1));
    moved = true;
  }
  if (std::fabs(m.ViewLat - lat) > half_height) {
    m.ViewLat = static_cast<float>(lat - 0.8 * half_height * (m.ViewLat > lat ? 1 : -1));
    moved = true;
  }
  if (moved) {
    maps::ChooseMap(p);
    core::ShowTopLine(p, "   AUTO-TRACK MODE IS ON", 14);
  }
  return moved;
}

}  // namespace stations
