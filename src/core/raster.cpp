#include "core/raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/font.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

namespace {

// The standard 16-colour PC palette.
constexpr std::array<Rgb, 16> kStandard = {{{0, 0, 0},
                                            {0, 0, 170},
                                            {0, 170, 0},
                                            {0, 170, 170},
                                            {170, 0, 0},
                                            {170, 0, 170},
                                            {170, 85, 0},
                                            {170, 170, 170},
                                            {85, 85, 85},
                                            {85, 85, 255},
                                            {85, 255, 85},
                                            {85, 255, 255},
                                            {255, 85, 85},
                                            {255, 85, 255},
                                            {255, 255, 85},
                                            {255, 255, 255}}};

// The EGA's 64 colours: bits 0-2 blue, green, red at two thirds, bits 3-5 the same at a third.
Rgb EgaColour(int value) {
  auto level = [value](int high_bit, int low_bit) {
    return static_cast<uint8_t>(((value >> high_bit) & 1) * 170 + ((value >> low_bit) & 1) * 85);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// The EGA's power-on palette: the 16 standard colours as EGA values.
constexpr std::array<uint8_t, 16> kEgaDefault = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

// Far ends are cut down to this box first (in floating point) so the integer walk below
// cannot overflow; the pixels on screen do not change by it.
constexpr double kFar = 1 << 28;

// Cuts the segment to [-kFar, kFar] on both axes; false when nothing of it is left there.
bool CutToFar(int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) {
  double t0 = 0, t1 = 1;
  const double dx = double(x1) - double(x0), dy = double(y1) - double(y0);
  auto clip = [&](double p, double q) {  // Liang-Barsky: p t <= q
    if (p == 0) return q >= 0;
    double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  const double ax = double(x0), ay = double(y0);
  if (!clip(-dx, ax + kFar) || !clip(dx, kFar - ax) || !clip(-dy, ay + kFar) ||
      !clip(dy, kFar - ay))
    return false;
  x0 = std::llround(ax + t0 * dx), y0 = std::llround(ay + t0 * dy);
  x1 = std::llround(ax + t1 * dx), y1 = std::llround(ay + t1 * dy);
  return true;
}

// a / n rounded half away from zero, n > 0.
int64_t RoundDiv(int64_t a, int64_t n) {
  return a >= 0 ? (2 * a + n) / (2 * n) : -((-2 * a + n) / (2 * n));
}

// First i in [lo, hi] for which the monotone predicate holds (hi + 1 when none).
template <typename Pred>
int64_t FirstTrue(int64_t lo, int64_t hi, Pred pred) {
  ++hi;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// origin + RoundDiv(delta * i, n) for i = first, first + 1, ..., by Bresenham's error term:
// one division to start, then additions only. |delta| <= n.
class RoundedStep {
 public:
  RoundedStep(int64_t origin, int64_t delta, int64_t n, int64_t first)
      : origin_(origin), sign_(delta < 0 ? -1 : 1), step_(2 * std::abs(delta)), span_(2 * n) {
    const int64_t num = step_ * first + n;
    quotient_ = num / span_, rest_ = num % span_;
  }
  int64_t Value() const { return origin_ + sign_ * quotient_; }
  void Next() {
    rest_ += step_;
    if (rest_ >= span_) rest_ -= span_, ++quotient_;
  }

 private:
  int64_t origin_, sign_, step_, span_, quotient_ = 0, rest_ = 0;
};

// The eight pixels of a font row as a word: byte c (in screen order, whatever the machine)
// is 0xFF where bit 7 - c of the row is set.
constexpr std::array<uint64_t, 256> kGlyphRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<uint8_t, 8> lit{};
    for (int c = 0; c < 8; ++c) lit[static_cast<size_t>(c)] = bits & (0x80 >> c) ? 0xFF : 0;
    masks[static_cast<size_t>(bits)] = std::bit_cast<uint64_t>(lit);
  }
  return masks;
}();

// Each row of each glyph of a font as its word of kGlyphRowMasks, so that a row of a cell
// costs one load, two logic operations and a store.
template <int kRows>
std::array<uint64_t, 256 * kRows> FontRowMasks(const uint8_t* font) {
  std::array<uint64_t, 256 * kRows> masks{};
  for (size_t i = 0; i < masks.size(); ++i) masks[i] = kGlyphRowMasks[font[i]];
  return masks;
}
alignas(16) const std::array<uint64_t, 256 * 14> kRowMasks8x14 = FontRowMasks<14>(kFont8x14);
alignas(16) const std::array<uint64_t, 256 * 8> kRowMasks8x8 = FontRowMasks<8>(kFont8x8);

// Cells of kRows rows from `at` rightwards, ink where the glyph is set, paper elsewhere. Two
// rows at a time in one 16-byte word, each row unrolled: labels are drawn with every plot.
// Paper 0, the usual background, leaves only the ink to mask.
template <int kRows, bool kPaper, size_t... kPairs>
void PutCells(uint8_t* at, std::string_view text, const uint64_t* masks, uint64_t ink,
              uint64_t paper, std::index_sequence<kPairs...>) {
  using Pair = uint64_t __attribute__((vector_size(16)));
  const Pair differ = Pair{ink, ink} ^ Pair { paper, paper }, background = Pair{paper, paper};
  for (char c : text) {
    const uint64_t* glyph = masks + static_cast<unsigned char>(c) * kRows;
    auto rows = [&](size_t pair) {
      Pair mask;
      std::memcpy(&mask, glyph + 2 * pair, sizeof mask);
      Pair words = differ & mask;
      if constexpr (kPaper) words ^= background;
      const uint64_t upper = words[0], lower = words[1];
      std::memcpy(at + 2 * pair * Raster::kWidth, &upper, sizeof upper);
      std::memcpy(at + (2 * pair + 1) * Raster::kWidth, &lower, sizeof lower);
    };
    (rows(kPairs), ...);
    at += 8;
  }
}

template <int kRows>
void PutCells(uint8_t* at, std::string_view text, const uint64_t* masks, uint64_t ink,
              uint64_t paper) {
  static_assert(kRows % 2 == 0);
  constexpr auto kPairs = std::make_index_sequence<kRows / 2>{};
  if (paper == 0) {
    PutCells<kRows, false>(at, text, masks, ink, paper, kPairs);
  } else {
    PutCells<kRows, true>(at, text, masks, ink, paper, kPairs);
  }
}

// Text partly off the page or in another height, cell by cell; apart from DrawText, whose
// usual step then needs few registers.
[[gnu::noinline]] void DrawTextByCell(Raster& raster, int x, int y, std::string_view text, int fg,
                                      int bg, int cell_height) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t at = int64_t{x} + 8 * static_cast<int64_t>(i);
    if (at >= Raster::kWidth) break;
    if (at > -8)
      raster.DrawChar(static_cast<int>(at), y, static_cast<unsigned char>(text[i]), fg, bg,
                      cell_height);
  }
}

}  // namespace

Raster::Raster() { SetGeometry(350, 16); }

void Raster::SetGeometry(int height, int colours) {
  height_ = height == 200 ? 200 : 350;
  colours_ = colours == 2 ? 2 : 16;
  for (auto& page : pages_) page.assign(static_cast<size_t>(kWidth * height_), 0);
  for (int i = 0; i < kColours; ++i)
    palette_[static_cast<size_t>(i)] =
        height_ == 350 ? kEgaDefault[static_cast<size_t>(i)] : static_cast<uint8_t>(i);
  active_ = visual_ = 0;
}

void Raster::SetActivePage(int page) { active_ = std::clamp(page, 0, kPages - 1); }
void Raster::SetVisualPage(int page) { visual_ = std::clamp(page, 0, kPages - 1); }

void Raster::SetPalette(int entry, int colour) {
  if (entry < 0 || entry >= kColours) return;
  palette_[static_cast<size_t>(entry)] = static_cast<uint8_t>(colour & (height_ == 350 ? 63 : 15));
}

int Raster::PaletteEntry(int entry) const {
  return entry >= 0 && entry < kColours ? palette_[static_cast<size_t>(entry)] : 0;
}

Rgb Raster::ColourOf(int entry) const {
  int value = PaletteEntry(entry & 15);
  return height_ == 350 ? EgaColour(value) : kStandard[static_cast<size_t>(value & 15)];
}

uint8_t Raster::Ink(int colour) const {
  if (colours_ == 2) return colour & 15 ? 15 : 0;
  return static_cast<uint8_t>(colour & 15);
}

void Raster::Clear(int colour) {
  auto& page = pages_[static_cast<size_t>(active_)];
  std::fill(page.begin(), page.end(), Ink(colour));
}

void Raster::Pixel(int x, int y, int colour) {
  if (Inside(x, y)) Row(y)[x] = Ink(colour);
}

int Raster::PixelAt(int x, int y) const {
  if (!Inside(x, y)) return -1;
  return pages_[static_cast<size_t>(active_)][static_cast<size_t>(y * kWidth + x)];
}

void Raster::Line(int x0, int y0, int x1, int y1, int colour, uint16_t style) {
  if ((x0 == x1 || y0 == y1) && Inside(x0, y0) && Inside(x1, y1)) {
    // Straight and on the page, as every frame and box edge is: nothing to round.
    const uint8_t ink = Ink(colour);
    if (style == 0xFFFF) {
      if (y0 == y1) {
        std::fill(Row(y0) + std::min(x0, x1), Row(y0) + std::max(x0, x1) + 1, ink);
      } else {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) Row(y)[x0] = ink;
      }
      return;
    }
    const int sx = x1 > x0 ? 1 : x1 < x0 ? -1 : 0, sy = y1 > y0 ? 1 : y1 < y0 ? -1 : 0;
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      if (style & (0x8000u >> (i % 16))) Row(y0 + sy * i)[x0 + sx * i] = ink;
    return;
  }
  FarLine(x0, y0, x1, y1, colour, style);
}

void Raster::FarLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int colour, uint16_t style) {
  if (!CutToFar(x0, y0, x1, y1)) return;
  // Step i of n moves the major coordinate by one and rounds the minor one. The visible steps
  // are found directly, then walked with the style in its right phase.
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) {
    if (Inside(static_cast<int>(x0), static_cast<int>(y0)) && (style & 0x8000u))
      Row(static_cast<int>(y0))[x0] = Ink(colour);
    return;
  }
  auto x_at = [&](int64_t i) { return x0 + RoundDiv(dx * i, n); };
  auto y_at = [&](int64_t i) { return y0 + RoundDiv(dy * i, n); };
  int64_t lo = 0, hi = n;
  auto narrow = [&](auto at, int64_t delta, int64_t limit) {
    // at(i) is monotone: keep the steps with 0 <= at(i) < limit.
    if (delta >= 0) {
      lo = std::max(lo, FirstTrue(lo, hi, [&](int64_t i) { return at(i) >= 0; }));
      hi = std::min(hi, FirstTrue(lo, hi, [&](int64_t i) { return at(i) >= limit; }) - 1);
    } else {
      lo = std::max(lo, FirstTrue(lo, hi, [&](int64_t i) { return at(i) < limit; }));
      hi = std::min(hi, FirstTrue(lo, hi, [&](int64_t i) { return at(i) < 0; }) - 1);
    }
  };
  narrow(x_at, dx, kWidth);
  if (lo <= hi) narrow(y_at, dy, height_);
  if (lo > hi) return;
  const uint8_t ink = Ink(colour);
  RoundedStep x(x0, dx, n, lo), y(y0, dy, n, lo);
  for (int64_t i = lo; i <= hi; ++i, x.Next(), y.Next())
    if (style & (0x8000u >> (i % 16))) Row(static_cast<int>(y.Value()))[x.Value()] = ink;
}

void Raster::Box(int x0, int y0, int x1, int y1, int colour, uint16_t style) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  Line(x0, y0, x1, y0, colour, style);
  if (y1 == y0) return;
  Line(x0, y1, x1, y1, colour, style);
  if (int64_t{y1} - y0 < 2) return;
  Line(x0, y0 + 1, x0, y1 - 1, colour, style);
  if (x1 != x0) Line(x1, y0 + 1, x1, y1 - 1, colour, style);
}

void Raster::FillBox(int x0, int y0, int x1, int y1, int colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, kWidth - 1), y1 = std::min(y1, height_ - 1);
  if (x0 > x1 || y0 > y1) return;  // wholly off the page
  for (int y = y0; y <= y1; ++y) std::fill(Row(y) + x0, Row(y) + x1 + 1, Ink(colour));
}

namespace {

// Radii up to this are walked pixel by pixel; larger ones, of which the page can show only a
// small part, are drawn by the page's columns and rows they cross.
constexpr int kWalkedRadius = 1 << 14;
// Outlines up to this radius are kept (they fit on the page about its centre).
constexpr int kRingRadius = 64;

void EllipseRadii(int radius, double aspect, int& rx, int& ry) {
  if (aspect <= 1) {
    rx = radius, ry = static_cast<int>(std::lround(radius * aspect));
  } else {
    ry = radius, rx = static_cast<int>(std::lround(radius / aspect));
  }
}

}  // namespace

double Raster::UsableAspect(double aspect) const {
  return aspect > 0 && std::isfinite(aspect) ? aspect : DefaultAspect();
}

template <typename Plot>
void Raster::EllipsePixels(int cx, int cy, int radius, double aspect, Plot plot) const {
  if (radius < 0) return;
  aspect = UsableAspect(aspect);
  int a = 0, b = 0;
  EllipseRadii(radius, aspect, a, b);
  // Nothing to do when the ellipse's box misses the page.
  if (int64_t{cx} + a < 0 || int64_t{cx} - a >= kWidth || int64_t{cy} + b < 0 ||
      int64_t{cy} - b >= height_)
    return;
  if (std::max(a, b) > kWalkedRadius) {
    LargeEllipsePixels(cx, cy, a, b, plot);
    return;
  }
  // A. Zingl's integer ellipse walk over one quadrant, mirrored into the other three. The walk
  // never goes back, so a point can only repeat the one before it; mirror images coincide
  // only on the axes. Skipping both plots each pixel once without collecting the points.
  int64_t last_x = 1, last_y = -1;
  auto quad = [&](int64_t x, int64_t y) {
    if (x == last_x && y == last_y) return;
    last_x = x, last_y = y;
    const int64_t px = x, py = y;
    auto put = [&](int64_t qx, int64_t qy) {
      if (qx >= 0 && qx < kWidth && qy >= 0 && qy < height_)
        plot(static_cast<int>(qx), static_cast<int>(qy));
    };
    put(cx - px, cy + py);
    if (px != 0) put(cx + px, cy + py);
    if (py == 0) return;
    if (px != 0) put(cx + px, cy - py);
    put(cx - px, cy - py);
  };
  int64_t x = -a, y = 0;
  const int64_t aa = int64_t{a} * a, bb = int64_t{b} * b;
  int64_t err = x * (2 * bb + x) + bb;
  do {
    quad(x, y);
    int64_t e2 = 2 * err;
    if (e2 >= (x * 2 + 1) * bb) err += (++x * 2 + 1) * bb;
    if (e2 <= (y * 2 + 1) * aa) err += (++y * 2 + 1) * aa;
  } while (x <= 0);
  while (y++ < b) quad(0, y);  // the tips of a narrow ellipse
}

template <typename Plot>
void Raster::LargeEllipsePixels(int cx, int cy, int a, int b, Plot plot) const {
  // Each column the ellipse spans gets its upper and lower point, each row its left and right
  // one, so the outline stays closed however steep it runs.
  auto put = [&](double qx, double qy) {
    if (qx >= 0 && qx < kWidth && qy >= 0 && qy < height_)
      plot(static_cast<int>(qx), static_cast<int>(qy));
  };
  auto half = [](double r, double along, double other) {
    double t = other == 0 ? 0 : along / other;
    return r * std::sqrt(std::max(0.0, 1 - t * t));
  };
  const int64_t left = std::max<int64_t>(0, int64_t{cx} - a),
                right = std::min<int64_t>(kWidth - 1, int64_t{cx} + a);
  for (int64_t px = left; px <= right; ++px) {
    double off = std::round(half(b, double(px - cx), a));
    put(double(px), cy - off);
    put(double(px), cy + off);
  }
  const int64_t top = std::max<int64_t>(0, int64_t{cy} - b),
                bottom = std::min<int64_t>(height_ - 1, int64_t{cy} + b);
  for (int64_t py = top; py <= bottom; ++py) {
    double off = std::round(half(a, double(py - cy), b));
    put(cx - off, double(py));
    put(cx + off, double(py));
  }
}

const Raster::Ring& Raster::RingOf(int radius, double aspect, int a, int b) {
  for (const auto& ring : rings_)
    if (ring.a == a && ring.b == b) return ring;
  // The walk depends on the radii alone; drawn about the page's centre, it lies on the page.
  Ring& ring = rings_[next_ring_];
  next_ring_ = (next_ring_ + 1) % rings_.size();
  ring = {a, b, radius, aspect, 0, 0, 0, 0, {}, {}};
  const int cx = kWidth / 2, cy = height_ / 2;
  EllipsePixels(cx, cy, radius, aspect, [&](int x, int y) {
    const int dx = x - cx, dy = y - cy;
    ring.offsets.emplace_back(dx, dy);
    ring.steps.push_back(dy * kWidth + dx);
    ring.left = std::min(ring.left, dx), ring.right = std::max(ring.right, dx);
    ring.top = std::min(ring.top, dy), ring.bottom = std::max(ring.bottom, dy);
  });
  return ring;
}

void Raster::Circle(int cx, int cy, int radius, int colour, double aspect) {
  const uint8_t ink = Ink(colour);
  if (radius >= 0) {
    const double usable = UsableAspect(aspect);
    const Ring* kept = nullptr;
    for (const auto& ring : rings_)
      if (ring.radius == radius && ring.aspect == usable) kept = &ring;
    int a = 0, b = 0;
    if (!kept) EllipseRadii(radius, usable, a, b);
    if (kept || std::max(a, b) <= kRingRadius) {
      const Ring& ring = kept ? *kept : RingOf(radius, usable, a, b);
      if (int64_t{cx} + ring.left >= 0 && int64_t{cx} + ring.right < kWidth &&
          int64_t{cy} + ring.top >= 0 && int64_t{cy} + ring.bottom < height_) {
        uint8_t* const centre = Row(cy) + cx;
        for (int step : ring.steps) centre[step] = ink;
      } else {
        for (auto [dx, dy] : ring.offsets) {
          const int64_t x = int64_t{cx} + dx, y = int64_t{cy} + dy;
          if (x >= 0 && x < kWidth && y >= 0 && y < height_) Row(static_cast<int>(y))[x] = ink;
        }
      }
      return;
    }
  }
  EllipsePixels(cx, cy, radius, aspect, [&](int x, int y) { Row(y)[x] = ink; });
}

void Raster::Arc(int cx, int cy, int radius, int colour, double start, double end, double aspect) {
  if (radius < 0 || !std::isfinite(start) || !std::isfinite(end)) return;
  aspect = UsableAspect(aspect);
  int rx = 0, ry = 0;
  EllipseRadii(radius, aspect, rx, ry);
  constexpr double kTurn = 2 * M_PI;
  double from = std::fmod(std::fabs(start), kTurn), to = std::fmod(std::fabs(end), kTurn);
  if (std::fabs(end) >= kTurn && to == 0) to = kTurn;
  auto within = [&](double angle) {
    return from <= to ? angle >= from && angle <= to : angle >= from || angle <= to;
  };
  // East is both 0 and a whole turn, so an arc ending at 2 pi has its last point.
  auto on_arc = [&](double angle) { return within(angle) || (angle == 0 && within(kTurn)); };
  const uint8_t ink = Ink(colour);
  EllipsePixels(cx, cy, radius, aspect, [&](int x, int y) {
    // The angle on the circle the ellipse was squeezed from.
    double along = double(x - cx) * std::max(ry, 1), up = double(cy - y) * std::max(rx, 1);
    double angle = std::atan2(up, along);
    if (angle < 0) angle += kTurn;
    if (on_arc(angle)) Row(y)[x] = ink;
  });
  auto spoke = [&](double angle) {
    FarLine(cx, cy, cx + std::llround(rx * std::cos(angle)),
            cy - std::llround(ry * std::sin(angle)), colour, 0xFFFF);
  };
  if (start < 0) spoke(from);
  if (end < 0) spoke(to);
}

void Raster::Paint(int x, int y, int fill, int border) {
  Paint(x, y, fill, border, {0, 0, kWidth - 1, height_ - 1});
}

void Raster::Paint(int x, int y, int fill, int border, const Rect& clip) {
  const int left_edge = std::max(0, std::min(clip.x0, clip.x1)),
            right_edge = std::min(kWidth - 1, std::max(clip.x0, clip.x1));
  const int top_edge = std::max(0, std::min(clip.y0, clip.y1)),
            bottom_edge = std::min(height_ - 1, std::max(clip.y0, clip.y1));
  paint_.filled = false;
  if (x < left_edge || x > right_edge || y < top_edge || y > bottom_edge) return;
  const uint8_t ink = Ink(fill), edge = Ink(border);
  if (Row(y)[x] == edge) return;
  Rect& box = paint_.box;
  box = {x, y, x, y};
  paint_.filled = true;
  // Scan-line fill; the done marks, not the fill colour, keep it from going round again, so
  // pixels already of the fill colour do not stop it. Marks carry the pass number, so they
  // need clearing only when the number wraps.
  const size_t size = static_cast<size_t>(kWidth * height_);
  if (paint_.size != size) {
    paint_.marks.reset(static_cast<uint16_t*>(std::calloc(size, sizeof(uint16_t))));
    if (!paint_.marks) throw std::bad_alloc();
    paint_.size = size;
    paint_.pass = 0;
  }
  if (++paint_.pass == 0) {
    std::fill_n(paint_.marks.get(), size, uint16_t{0});
    paint_.pass = 1;
  }
  const uint16_t pass = paint_.pass;
  uint8_t* const page = pages_[static_cast<size_t>(active_)].data();
  uint16_t* const done = paint_.marks.get();
  auto open = [&](int at) { return done[at] != pass && page[at] != edge; };
  auto& todo = paint_.todo;
  todo.clear();
  todo.emplace_back(x, y);
  while (!todo.empty()) {
    auto [sx, sy] = todo.back();
    todo.pop_back();
    const int row = sy * kWidth;
    if (!open(row + sx)) continue;
    int left = sx, right = sx;
    while (left > left_edge && open(row + left - 1)) --left;
    while (right < right_edge && open(row + right + 1)) ++right;
    std::fill(page + row + left, page + row + right + 1, ink);
    std::fill(done + row + left, done + row + right + 1, pass);
    box.x0 = std::min(box.x0, left), box.x1 = std::max(box.x1, right);
    box.y0 = std::min(box.y0, sy), box.y1 = std::max(box.y1, sy);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < top_edge || ny > bottom_edge) continue;
      const int next = ny * kWidth;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        bool want = open(next + px);
        if (want && !in_run) todo.emplace_back(px, ny);
        in_run = want;
      }
    }
  }
}

Cutout Raster::LastPaintArea(int x, int y) const {
  if (!paint_.filled) return {};
  const uint8_t* page = pages_[static_cast<size_t>(active_)].data();
  const Rect& box = paint_.box;
  return MakeCutout(box.x0, box.y0, box.x1, box.y1, x, y, [&](int px, int py) {
    const size_t at = static_cast<size_t>(py * kWidth + px);
    return paint_.marks[at] == paint_.pass ? int{page[at]} : -1;
  });
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101ULL;

// Two words at once, which the compiler keeps in one vector register where it has them.
using Pair = uint64_t __attribute__((vector_size(16)));
using Bytes = int8_t __attribute__((vector_size(16)));

uint64_t LoadWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The top bit of each byte, byte k to bit k.
uint32_t ByteBits(Bytes bytes) {
#if defined(__SSE2__)
  __m128i v;
  std::memcpy(&v, &bytes, sizeof v);
  return static_cast<uint32_t>(_mm_movemask_epi8(v));
#else
  Pair halves;
  std::memcpy(&halves, &bytes, sizeof halves);
  auto top = [](uint64_t w) {
    return static_cast<uint32_t>(((w & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56);
  };
  return top(halves[0]) | top(halves[1]) << 8;
#endif
}

// Eight bits as eight bytes, 0xFF for each set bit.
constexpr std::array<uint64_t, 256> kBytesOfBits = [] {
  std::array<uint64_t, 256> bytes{};
  for (size_t b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if (b >> k & 1) bytes[b] |= uint64_t{0xFF} << (8 * k);
  return bytes;
}();

// Sixteen pixels from ink where the mask is set, the page's elsewhere.
void PutPair(uint8_t* at, const uint64_t* mask, const uint64_t* ink) {
  Pair pixels, keep, set;
  std::memcpy(&pixels, at, sizeof pixels);
  std::memcpy(&keep, mask, sizeof keep);
  std::memcpy(&set, ink, sizeof set);
  pixels = (pixels & ~keep) | set;
  std::memcpy(at, &pixels, sizeof pixels);
}

}  // namespace

void Raster::Blank(const Rect& rect, uint8_t raw) {
  const int x0 = std::max(std::min(rect.x0, rect.x1), 0),
            x1 = std::min(std::max(rect.x0, rect.x1), kWidth - 1);
  const int y0 = std::max(std::min(rect.y0, rect.y1), 0),
            y1 = std::min(std::max(rect.y0, rect.y1), height_ - 1);
  for (int y = y0; y <= y1 && x0 <= x1; ++y) std::fill(Row(y) + x0, Row(y) + x1 + 1, raw);
}

Cutout Raster::TakeCutout(const Rect& rect, uint8_t blank, int x, int y) const {
  const uint8_t* page = pages_[static_cast<size_t>(active_)].data();
  const int x0 = std::max(std::min(rect.x0, rect.x1), 0),
            x1 = std::min(std::max(rect.x0, rect.x1), kWidth - 1);
  const int y0 = std::max(std::min(rect.y0, rect.y1), 0),
            y1 = std::min(std::max(rect.y0, rect.y1), height_ - 1);
  // The box of what is drawn, eight pixels at a time; only that box is cut out.
  const uint64_t blanks = blank * kEachByte;
  int left = x1 + 1, right = x0 - 1, top = y1 + 1, bottom = y0 - 1;
  for (int py = y0; py <= y1; ++py) {
    const uint8_t* row = page + py * kWidth;
    int px = x0;
    while (px <= x1 - 7 && LoadWord(row + px) == blanks) px += 8;
    while (px <= x1 && row[px] == blank) ++px;
    if (px > x1) continue;
    int last = x1;
    while (last >= px + 7 && LoadWord(row + last - 7) == blanks) last -= 8;
    while (row[last] == blank) --last;
    left = std::min(left, px), right = std::max(right, last);
    top = std::min(top, py), bottom = py;
  }
  if (right < left) return {};
  return MakeCutout(left, top, right, bottom, x, y, [&](int px, int py) {
    const uint8_t v = page[py * kWidth + px];
    return v == blank ? -1 : int{v};
  });
}

void Raster::PutCutout(int x, int y, const Cutout& cutout) {
  if (cutout.height == 0 || cutout.ink.size() != cutout.mask.size()) return;
  const int64_t ox = int64_t{x} + cutout.left, oy = int64_t{y} + cutout.top;
  const int rows = cutout.height, words = cutout.words;
  if (ox < 0 || ox + words * 8 > kWidth || oy < 0 || oy + rows > height_) {
    PutCutoutClipped(ox, oy, cutout);
    return;
  }
  // Wholly on the page, the common case: sixteen pixels at a time.
  uint8_t* row = pages_[static_cast<size_t>(active_)].data() + oy * kWidth + ox;
  const uint64_t* ink = cutout.ink.data();
  const uint64_t* mask = cutout.mask.data();
  if (words == 2) {
    // A symbol's rows are one pair each; four rows a step.
    int r = rows;
    for (; r >= 4; r -= 4, row += 4 * kWidth, ink += 8, mask += 8) {
      PutPair(row, mask, ink);
      PutPair(row + kWidth, mask + 2, ink + 2);
      PutPair(row + 2 * kWidth, mask + 4, ink + 4);
      PutPair(row + 3 * kWidth, mask + 6, ink + 6);
    }
    for (; r > 0; --r, row += kWidth, ink += 2, mask += 2) PutPair(row, mask, ink);
    return;
  }
  for (int r = 0; r < rows; ++r, row += kWidth, ink += words, mask += words)
    for (int w = 0; w < words; w += 2) PutPair(row + 8 * w, mask + w, ink + w);
}

void Raster::PutCutoutClipped(int64_t ox, int64_t oy, const Cutout& cutout) {
  const auto* ink_bytes = reinterpret_cast<const uint8_t*>(cutout.ink.data());
  const auto* mask_bytes = reinterpret_cast<const uint8_t*>(cutout.mask.data());
  const int span = cutout.words * 8;
  const int64_t c0 = std::max<int64_t>(0, -ox), c1 = std::min<int64_t>(span, kWidth - ox);
  const int64_t r0 = std::max<int64_t>(0, -oy), r1 = std::min<int64_t>(cutout.height, height_ - oy);
  for (int64_t r = r0; r < r1; ++r) {
    uint8_t* row = Row(static_cast<int>(oy + r));
    for (int64_t c = c0; c < c1; ++c) {
      const size_t at = static_cast<size_t>(r * span + c);
      if (mask_bytes[at]) row[ox + c] = ink_bytes[at];
    }
  }
}

bool Raster::CutoutMeets(int x, int y, const Cutout& cutout, int colour) const {
  if (cutout.height == 0) return false;
  const uint8_t* page = pages_[static_cast<size_t>(active_)].data();
  const uint8_t edge = Ink(colour);
  const int64_t ox = int64_t{x} + cutout.left, oy = int64_t{y} + cutout.top;
  const int span = cutout.words * 8;
  const uint64_t* mask = cutout.mask.data();
  if (ox >= 0 && ox + span <= kWidth && oy >= 0 && oy + cutout.height <= height_) {
    // Every row is looked at: a meeting is the rare case, and sixteen pixels a step cost
    // less than stopping early.
    const uint8_t* row = page + oy * kWidth + ox;
    const Bytes edges = Bytes{} + static_cast<int8_t>(edge);
    Bytes met{};
    auto meet = [&](const uint8_t* at, const uint64_t* keeps) {
      Bytes pixels, keep;
      std::memcpy(&pixels, at, sizeof pixels);
      std::memcpy(&keep, keeps, sizeof keep);
      met |= (pixels == edges) & keep;
    };
    const int rows = cutout.height, words = cutout.words;
    if (words == 2) {
      for (int r = 0; r < rows; ++r, row += kWidth) meet(row, mask + 2 * r);
    } else {
      for (int r = 0; r < rows; ++r, row += kWidth, mask += words)
        for (int w = 0; w < words; w += 2) meet(row + 8 * w, mask + w);
    }
    Pair any;
    std::memcpy(&any, &met, sizeof any);
    return (any[0] | any[1]) != 0;
  }
  const auto* mask_bytes = reinterpret_cast<const uint8_t*>(mask);
  const int64_t c0 = std::max<int64_t>(0, -ox), c1 = std::min<int64_t>(span, kWidth - ox);
  const int64_t r0 = std::max<int64_t>(0, -oy), r1 = std::min<int64_t>(cutout.height, height_ - oy);
  for (int64_t r = r0; r < r1; ++r)
    for (int64_t c = c0; c < c1; ++c)
      if (mask_bytes[r * span + c] && page[(oy + r) * kWidth + ox + c] == edge) return true;
  return false;
}

void Raster::ColourBits(int x, int y, int rows, int colour, uint32_t* bits) const {
  const uint8_t edge = Ink(colour);
  const uint8_t* page = pages_[static_cast<size_t>(active_)].data();
  if (x >= 0 && x <= kWidth - 16 && y >= 0 && rows <= height_ - y) {
    const uint8_t* row = page + y * kWidth + x;
    const Bytes edges = Bytes{} + static_cast<int8_t>(edge);
    for (int r = 0; r < rows; ++r, row += kWidth) {
      Bytes pixels;
      std::memcpy(&pixels, row, sizeof pixels);
      bits[r] = ByteBits(pixels == edges);
    }
    return;
  }
  for (int r = 0; r < rows; ++r) {
    bits[r] = 0;
    for (int c = 0; c < 16; ++c) {
      const int64_t px = int64_t{x} + c, py = int64_t{y} + r;
      if (px >= 0 && px < kWidth && py >= 0 && py < height_ && page[py * kWidth + px] == edge)
        bits[r] |= 1u << c;
    }
  }
}

void Raster::SetBits(int x, int y, int rows, const uint32_t* bits, int colour) {
  const uint8_t ink = Ink(colour);
  if (x >= 0 && x <= kWidth - 16 && y >= 0 && rows <= height_ - y) {
    uint8_t* row = Row(y) + x;
    const uint64_t inks = ink * kEachByte;
    for (int r = 0; r < rows; ++r, row += kWidth) {
      const uint64_t keep[2] = {kBytesOfBits[bits[r] & 0xFF], kBytesOfBits[bits[r] >> 8 & 0xFF]};
      const uint64_t set[2] = {keep[0] & inks, keep[1] & inks};
      PutPair(row, keep, set);
    }
    return;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 16; ++c) {
      const int64_t px = int64_t{x} + c, py = int64_t{y} + r;
      if ((bits[r] >> c & 1) && px >= 0 && px < kWidth && py >= 0 && py < height_)
        pages_[static_cast<size_t>(active_)][static_cast<size_t>(py * kWidth + px)] = ink;
    }
}

Image Raster::GetImage(int x0, int y0, int x1, int y1) const {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Only the part on the page is kept, with its place in the asked rectangle; the rest
  // would read 0 and XOR to nothing.
  Image image;
  const int left = std::max(x0, 0), top = std::max(y0, 0);
  const int right = std::min(x1, kWidth - 1), bottom = std::min(y1, height_ - 1);
  if (left > right || top > bottom) return image;
  image.left = static_cast<int>(int64_t{left} - x0);
  image.top = static_cast<int>(int64_t{top} - y0);
  image.width = right - left + 1;
  image.height = bottom - top + 1;
  image.pixels.resize(static_cast<size_t>(image.width * image.height));
  const uint8_t* page = pages_[static_cast<size_t>(active_)].data();
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.pixels.data() + y * image.width, page + (top + y) * kWidth + left,
                static_cast<size_t>(image.width));
  return image;
}

void Raster::PutImage(int x, int y, const Image& image, PutMode mode) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return;
  // The image's rows and columns that land on the page.
  const int64_t ox = int64_t{x} + image.left, oy = int64_t{y} + image.top;
  const int64_t ix0 = std::max<int64_t>(0, -ox), ix1 = std::min<int64_t>(image.width, kWidth - ox);
  const int64_t iy0 = std::max<int64_t>(0, -oy),
                iy1 = std::min<int64_t>(image.height, height_ - oy);
  for (int64_t iy = iy0; iy < iy1; ++iy) {
    uint8_t* row = Row(static_cast<int>(oy + iy));
    for (int64_t ix = ix0; ix < ix1; ++ix) {
      uint8_t value = image.pixels[static_cast<size_t>(iy * image.width + ix)];
      uint8_t& pixel = row[ox + ix];
      pixel = mode == PutMode::Xor ? static_cast<uint8_t>((pixel ^ value) & 15) : value;
    }
  }
}

void Raster::DrawChar(int x, int y, unsigned char ch, int fg, int bg, int cell_height) {
  if (colours_ == 2) {
    // Colours cannot show; keep the text readable.
    bool inverse = (fg & 15) == 0 && (bg & 15) != 0;
    fg = inverse ? 0 : 15, bg = inverse ? 15 : 0;
  }
  const uint8_t* glyph = cell_height >= 14 ? &kFont8x14[ch * 14] : &kFont8x8[ch * 8];
  int rows = cell_height >= 14 ? 14 : 8;
  if (cell_height <= 0 || x >= kWidth || y >= height_ || x <= -8 || y <= -cell_height) return;
  if (x >= 0 && x <= kWidth - 8 && y >= 0 && y <= height_ - cell_height) {
    // A whole cell on the page, the common case: each row of eight pixels is one word, ink
    // where the glyph's bit is set and paper elsewhere.
    constexpr uint64_t kBytes = 0x0101010101010101ULL;
    const uint64_t ink = Ink(fg) * kBytes, paper = Ink(bg) * kBytes;
    for (int r = 0; r < cell_height; ++r) {
      uint8_t bits = r < rows ? glyph[r] : 0;
      const uint64_t mask = kGlyphRowMasks[bits];
      uint64_t word = (ink & mask) | (paper & ~mask);
      std::memcpy(Row(y + r) + x, &word, sizeof word);
    }
    return;
  }
  // Partly off the page; what is left of the cell is small, so the sums cannot overflow.
  const int last_row = std::min(cell_height, height_ - y);
  for (int r = std::max(0, -y); r < last_row; ++r) {
    uint8_t bits = r < rows ? glyph[r] : 0;
    for (int c = 0; c < 8; ++c) Pixel(x + c, y + r, bits & (0x80 >> c) ? fg : bg);
  }
}

void Raster::DrawText(int x, int y, std::string_view text, int fg, int bg, int cell_height) {
  const int64_t end = int64_t{x} + 8 * static_cast<int64_t>(text.size());
  if ((cell_height == 14 || cell_height == 8) && x >= 0 && end <= kWidth && y >= 0 &&
      y <= height_ - cell_height) {
    // The whole run on the page in one of the fonts' own heights: the label and page case.
    if (colours_ == 2) {
      bool inverse = (fg & 15) == 0 && (bg & 15) != 0;
      fg = inverse ? 0 : 15, bg = inverse ? 15 : 0;
    }
    constexpr uint64_t kBytes = 0x0101010101010101ULL;
    const uint64_t ink = Ink(fg) * kBytes, paper = Ink(bg) * kBytes;
    if (cell_height == 14) {
      PutCells<14>(Row(y) + x, text, kRowMasks8x14.data(), ink, paper);
    } else {
      PutCells<8>(Row(y) + x, text, kRowMasks8x8.data(), ink, paper);
    }
    return;
  }
  DrawTextByCell(*this, x, y, text, fg, bg, cell_height);
}

}  // namespace core
