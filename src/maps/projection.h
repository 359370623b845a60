#pragma once
// Positions to screen pixels and back: the one projection every part of the
// map screen draws with.  Longitudes are west positive.

#include <cmath>

struct Program;

namespace maps {

// Points more than two view ranges away land here, off the screen but
// still safe to draw towards.
inline constexpr int kFarAway = 20000;

// std::lround's value as an int (halves away from zero), inline: every plotted station is
// projected. Values too large for the quick way, and NaN, go to lround itself.
inline int RoundToInt(double value) {
  if (!(std::fabs(value) < 1e9)) return static_cast<int>(std::lround(value));
  const int whole = static_cast<int>(value);  // towards zero
  const double rest = value - whole;          // exact: the fraction of value
  return whole + (rest >= 0.5) - (rest <= -0.5);
}

// PixelsPerDegree and LonFactor for the current view (every drawing).
void UpdateProjection(Program& p);
int ProjectX(Program& p, double lon);
int ProjectY(Program& p, double lat);
// Pointer position back to a position.
double PixelToLon(const Program& p, int x);
double PixelToLat(const Program& p, int y);

}  // namespace maps
