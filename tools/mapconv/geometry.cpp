/*
 * Cuts polylines to a box, chains pieces whose ends meet, and thins the result. ClipToBox feeds
 * each segment through ClipSegment and returns pieces of at least two points. JoinLines reads both
 * ends of every line it is given, so it needs non-empty lines, which ClipToBox's output satisfies.
 * Simplify works on plane coordinates instead of degrees: it marks the points to keep, with Thin
 * filling in the marks between fixed ends, and copies those points out in order.
 */
#include "geometry.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace mapconv {

namespace {

// Liang-Barsky: the part of segment a-b inside the box, if any.
bool ClipSegment(GeoPoint a, GeoPoint b, const Box& box, GeoPoint& out_a, GeoPoint& out_b) {
  // t0 and t1 bound the visible stretch as fractions of a-b. Edges with negative p raise t0, those
  // with positive p lower t1, and the segment is rejected once they cross. From longitude 0 to 10
  // with the west edge at 4, t1 becomes 0.4.
  double t0 = 0, t1 = 1;
  double dx = b.lon - a.lon, dy = b.lat - a.lat;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.lon - box.east, box.west - a.lon, a.lat - box.south, box.north - a.lat};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge, so the segment is either wholly beyond it or not limited by it; this
    // also avoids dividing by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  out_a = {a.lon + t0 * dx, a.lat + t0 * dy};
  out_b = {a.lon + t1 * dx, a.lat + t1 * dy};
  return true;
}

bool Same(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.lon - b.lon) < 1e-5 && std::fabs(a.lat - b.lat) < 1e-5;
}

// Rounds to 1e-5 degree and packs both numbers into one. Latitude stays within 9,000,000 either
// way, so the factor of 100,000,000 keeps different pairs apart.
std::int64_t Key(const GeoPoint& p) {
  auto lon = static_cast<std::int64_t>(std::llround(p.lon * 1e5));
  auto lat = static_cast<std::int64_t>(std::llround(p.lat * 1e5));
  return lon * 100000000 + lat;
}

double Distance(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) return std::hypot(p.x - a.x, p.y - a.y);
  // The clamp measures to the segment, not to the endless line through it: beyond an end, the
  // distance is to that end.
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks the interior points to keep between first and last; the caller must mark those two itself.
// A range is split at its farthest point only if that point strays by more than the tolerance, so
// one exactly at the tolerance is dropped.
void Thin(const PlaneLine& line, std::size_t first, std::size_t last, double tolerance,
          std::vector<bool>& keep) {
  // An explicit stack: coastlines can be long enough to make recursion deep.
  std::vector<std::pair<std::size_t, std::size_t>> work{{first, last}};
  while (!work.empty()) {
    auto [from, to] = work.back();
    work.pop_back();
    if (to <= from + 1) continue;
    double worst = -1;
    std::size_t at = from;
    for (std::size_t i = from + 1; i < to; ++i) {
      double d = Distance(line[i], line[from], line[to]);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    if (worst > tolerance) {
      keep[at] = true;
      work.push_back({from, at});
      work.push_back({at, to});
    }
  }
}

}  // namespace

std::vector<GeoLine> ClipToBox(const std::vector<GeoLine>& lines, const Box& box) {
  std::vector<GeoLine> out;
  for (const GeoLine& line : lines) {
    GeoLine piece;
    for (std::size_t i = 1; i < line.size(); ++i) {
      GeoPoint a, b;
      if (!ClipSegment(line[i - 1], line[i], box, a, b)) {
        if (piece.size() >= 2) out.push_back(piece);
        piece.clear();
        continue;
      }
      // A gap between the last exit and this entry means the line left the box in between, so a
      // new piece starts. Same is used because computed cut points can differ by a rounding error.
      if (piece.empty() || !Same(piece.back(), a)) {
        if (piece.size() >= 2) out.push_back(piece);
        piece.assign({a});
      }
      piece.push_back(b);
    }
    if (piece.size() >= 2) out.push_back(piece);
  }
  return out;
}

std::vector<GeoLine> JoinLines(std::vector<GeoLine> lines) {
  std::unordered_multimap<std::int64_t, std::size_t> ends;
  auto index = [&](std::size_t i) {
    ends.emplace(Key(lines[i].front()), i);
    ends.emplace(Key(lines[i].back()), i);
  };
  auto unindex = [&](std::size_t i) {
    // A closed ring is indexed twice under one key, and each pass removes one of the two entries.
    for (const GeoPoint* p : {&lines[i].front(), &lines[i].back()}) {
      auto range = ends.equal_range(Key(*p));
      for (auto it = range.first; it != range.second; ++it) {
        if (it->second == i) {
          ends.erase(it);
          break;
        }
      }
    }
  };
  std::vector<bool> gone(lines.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) index(i);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (gone[i]) continue;
    bool grew = true;
    while (grew) {
      grew = false;
      if (Same(lines[i].front(), lines[i].back())) break;  // a closed ring
      for (int side = 0; side < 2 && !grew; ++side) {
        const GeoPoint end = side == 0 ? lines[i].back() : lines[i].front();
        auto range = ends.equal_range(Key(end));
        for (auto it = range.first; it != range.second; ++it) {
          std::size_t j = it->second;
          if (j == i || gone[j]) continue;
          // Both lines leave the index while their ends are still the ones they were filed under.
          // The erasing can invalidate the iterators, hence the break after the merge.
          unindex(i);
          unindex(j);
          GeoLine other = lines[j];
          if (side == 0) {
            // If the other line touches with its far end, it is reversed first: A-B and C-B become
            // A-B-C. The shared point is then skipped so that it appears once.
            if (!Same(other.front(), end)) other.assign(other.rbegin(), other.rend());
            lines[i].insert(lines[i].end(), other.begin() + 1, other.end());
          } else {
            if (!Same(other.back(), end)) other.assign(other.rbegin(), other.rend());
            other.insert(other.end(), lines[i].begin() + 1, lines[i].end());
            lines[i] = std::move(other);
          }
          gone[j] = true;
          lines[j].clear();
          index(i);
          grew = true;
          break;
        }
      }
    }
  }
  std::vector<GeoLine> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!gone[i]) out.push_back(std::move(lines[i]));
  }
  return out;
}

PlaneLine Simplify(const PlaneLine& line, double tolerance) {
  if (line.size() <= 2) return line;
  std::vector<bool> keep(line.size(), false);
  keep.front() = keep.back() = true;
  std::size_t last = line.size() - 1;
  // A closed ring has no chord to measure against: split it at its far point.
  if (std::hypot(line.front().x - line.back().x, line.front().y - line.back().y) < 1e-9) {
    // At least three points are left here, so the loop runs and picks an interior point.
    std::size_t far = 0;
    double worst = -1;
    for (std::size_t i = 1; i < last; ++i) {
      double d = std::hypot(line[i].x - line[0].x, line[i].y - line[0].y);
      if (d > worst) {
        worst = d;
        far = i;
      }
    }
    keep[far] = true;
    Thin(line, 0, far, tolerance, keep);
    Thin(line, far, last, tolerance, keep);
  } else {
    Thin(line, 0, last, tolerance, keep);
  }
  PlaneLine out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (keep[i]) out.push_back(line[i]);
  }
  return out;
}

}  // namespace mapconv
