/*
 * Fills a region run by run inside a small square, working from a stack of start points. Each run
 * is painted across, marked as done, and then searched for openings in the rows above and below.
 */
#include "display/fill.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace display {

namespace {

constexpr int kSide = 2 * kFillReach + 1;

int Ink(const core::Raster& screen, int colour) {
  // With two colours every non-zero colour is the same ink, so fill and border may become equal.
  if (screen.Colours() == 2) return (colour & 15) ? 15 : 0;
  return colour & 15;
}

}  // namespace

void FillNear(core::Raster& screen, int x, int y, int fill, int border, int cx, int cy, int reach) {
  // The done marks have room for kFillReach pixels each way and no more.
  reach = std::clamp(reach, 0, kFillReach);
  const int left_edge = std::max(0, cx - reach),
            right_edge = std::min(screen.Width() - 1, cx + reach);
  const int top_edge = std::max(0, cy - reach),
            bottom_edge = std::min(screen.Height() - 1, cy + reach);
  if (x < left_edge || x > right_edge || y < top_edge || y > bottom_edge) return;
  const uint8_t* page = screen.PageData(screen.ActivePage());
  const int width = screen.Width();
  const int ink = Ink(screen, fill), edge = Ink(screen, border);
  auto pixel = [&](int px, int py) { return page[py * width + px]; };
  if (pixel(x, y) == edge) return;

  // Done marks, one bit a pixel of the square.
  static_assert(kSide <= 64, "one bit a pixel in a row of 64");
  std::array<uint64_t, kSide> done{};
  auto is_done = [&](int px, int py) {
    return (done[static_cast<size_t>(py - top_edge)] >> (px - left_edge)) & 1;
  };
  // The marks are what ends the loop: when ink and border differ, a painted pixel would otherwise
  // look open again.
  auto open = [&](int px, int py) { return !is_done(px, py) && pixel(px, py) != edge; };
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [sx, sy] = todo.back();
    todo.pop_back();
    // An earlier run may have covered this point since it was stacked.
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > left_edge && open(left - 1, sy)) --left;
    while (right < right_edge && open(right + 1, sy)) ++right;
    screen.FillBox(left, sy, right, sy, ink);
    int from = left - left_edge, count = right - left + 1;
    uint64_t run = count >= 64 ? ~uint64_t{0} : ((uint64_t{1} << count) - 1);
    done[static_cast<size_t>(sy - top_edge)] |= run << from;
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < top_edge || ny > bottom_edge) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        bool want = open(px, ny);
        // One start point per unbroken stretch is enough, as the run grows both ways from it.
        if (want && !in_run) todo.emplace_back(px, ny);
        in_run = want;
      }
    }
  }
}

}  // namespace display
