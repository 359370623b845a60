#include "maps/projection.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "core/program.h"

namespace maps {

namespace {

int Clamped(double d, double range, double pixels, double centre) {
  if (!(range > 0) || !std::isfinite(d)) return kFarAway;
  if (d / range > 2) return kFarAway;
  if (d / range < -2) return -kFarAway;
  return static_cast<int>(std::lround(d * pixels + centre));
}

// The error marker, set in the storage it has: every plotted station is projected.
void Mark(std::string& marker, std::string_view text) {
  marker.resize(text.size());
  std::memcpy(marker.data(), text.data(), text.size());
}

}  // namespace

void UpdateProjection(Program& p) {
  auto& m = p.maps;
  m.PixelsPerDegree = 10000.0 / m.ViewRange;
  m.LonFactor = 1.3714 * m.CosViewLat;
}

int ProjectX(Program& p, double lon) {
  auto& m = p.maps;
  Mark(p.core.WhereAmI, "in Xval");
  return Clamped(m.ViewLon - lon, m.ViewRange, m.PixelsPerDegree * m.LonFactor, 320);
}

int ProjectY(Program& p, double lat) {
  auto& m = p.maps;
  Mark(p.core.WhereAmI, "in Yval");
  return Clamped(m.ViewLat - lat, m.ViewRange, m.PixelsPerDegree * p.core.VScale,
                 p.core.MapCentreY);
}

double PixelToLon(const Program& p, int x) {
  const auto& m = p.maps;
  return m.ViewLon - (x - 320) / (m.PixelsPerDegree * m.LonFactor);
}

double PixelToLat(const Program& p, int y) {
  const auto& m = p.maps;
  return m.ViewLat - (y - p.core.MapCentreY) / (m.PixelsPerDegree * p.core.VScale);
}

}  // namespace maps
