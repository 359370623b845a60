#pragma once
// Positions to screen pixels and back: the one projection every part of the
// map screen draws with.  Longitudes are west positive.

struct Program;

namespace maps {

// Points more than two view ranges away land here, off the screen but
// still safe to draw towards.
inline constexpr int kFarAway = 20000;

// PixelsPerDegree and LonFactor for the current view (every drawing).
void UpdateProjection(Program& p);
int ProjectX(Program& p, double lon);
int ProjectY(Program& p, double lat);
// Pointer position back to a position.
double PixelToLon(const Program& p, int x);
double PixelToLat(const Program& p, int y);

}  // namespace maps
