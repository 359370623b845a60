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
  const double ranges = d / range;
  if (ranges > 2) return kFarAway;
  if (ranges < -2) return -kFarAway;
  return RoundToInt(d * pixels + centre);
}

// The error marker, set in the storage it has: every plotted station is projected.
template <size_t kSize>
[[gnu::always_inline]] inline void Mark(std::string& marker, const char (&text)[kSize]) {
  constexpr size_t n = kSize - 1;
  marker.resize(n);
  std::memcpy(marker.data(), text, n);
}

}  // namespace

void UpdateProjection(Program& p) {
  auto& m = p.maps;
  // A view range of 64 gives 156.25 pixels a degree.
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
