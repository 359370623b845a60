#include "core/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/font.h"

namespace core {

namespace {

// The standard 16-colour PC palette.
constexpr std::array<Rgb, 16> kStandard = {{{0, 0, 0},       {0, 0, 170},     {0, 170, 0},
                                            {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
                                            {170, 85, 0},    {170, 170, 170}, {85, 85, 85},
                                            {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                            {255, 85, 85},   {255, 85, 255},  {255, 255, 85},
                                            {255, 255, 255}}};

}  // namespace

Raster::Raster() { SetGeometry(350, 16); }

void Raster::SetGeometry(int height, int colours) {
  height_ = height == 200 ? 200 : 350;
  colours_ = colours == 2 ? 2 : 16;
  for (auto& page : pages_) page.assign(static_cast<size_t>(kWidth * height_), 0);
  for (int i = 0; i < kColours; ++i) palette_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  active_ = visual_ = 0;
}

void Raster::SetActivePage(int page) { active_ = std::clamp(page, 0, kPages - 1); }
void Raster::SetVisualPage(int page) { visual_ = std::clamp(page, 0, kPages - 1); }

void Raster::SetPalette(int entry, int colour) {
  if (entry < 0 || entry >= kColours) return;
  palette_[static_cast<size_t>(entry)] = static_cast<uint8_t>(colour & 15);
}

int Raster::PaletteEntry(int entry) const {
  return entry >= 0 && entry < kColours ? palette_[static_cast<size_t>(entry)] : 0;
}

Rgb Raster::ColourOf(int entry) const {
  return kStandard[static_cast<size_t>(PaletteEntry(entry & 15))];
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
  // Far-off endpoints (a map point well outside the view) are pulled in first, so that the
  // walk below stays short; the clamp keeps the direction close enough for a pixel line.
  constexpr int kFar = 1 << 15;
  x0 = std::clamp(x0, -kFar, kFar), y0 = std::clamp(y0, -kFar, kFar);
  x1 = std::clamp(x1, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= kWidth && x1 >= kWidth) ||
      (y0 >= height_ && y1 >= height_))
    return;
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int bit = 15;
  for (;;) {
    if (style & (1u << bit)) Pixel(x0, y0, colour);
    bit = bit == 0 ? 15 : bit - 1;
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Raster::Box(int x0, int y0, int x1, int y1, int colour) {
  Line(x0, y0, x1, y0, colour);
  Line(x0, y1, x1, y1, colour);
  Line(x0, y0, x0, y1, colour);
  Line(x1, y0, x1, y1, colour);
}

void Raster::FillBox(int x0, int y0, int x1, int y1, int colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, kWidth - 1), y1 = std::min(y1, height_ - 1);
  for (int y = y0; y <= y1; ++y) std::fill(Row(y) + x0, Row(y) + x1 + 1, Ink(colour));
}

void Raster::Circle(int cx, int cy, int radius, int colour, double aspect) {
  if (radius < 0) return;
  if (aspect <= 0) aspect = (4.0 / 3.0) * height_ / kWidth;
  double rx = radius, ry = radius * aspect;
  if (aspect > 1) rx = radius / aspect, ry = radius;
  // Enough steps that neighbouring points touch at every radius.
  int steps = std::max(8, static_cast<int>(std::ceil(8 * std::max(rx, ry))));
  int px = 0, py = 0;
  for (int i = 0; i <= steps; ++i) {
    double a = 2 * M_PI * i / steps;
    int x = cx + static_cast<int>(std::lround(rx * std::cos(a)));
    int y = cy - static_cast<int>(std::lround(ry * std::sin(a)));
    if (i == 0 || x != px || y != py) Pixel(x, y, colour);
    px = x, py = y;
  }
}

void Raster::Paint(int x, int y, int fill, int border) {
  if (!Inside(x, y)) return;
  uint8_t ink = Ink(fill), edge = Ink(border);
  auto at = [&](int px, int py) { return Row(py)[px]; };
  if (at(x, y) == edge || at(x, y) == ink) return;
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    auto [sx, sy] = todo.back();
    todo.pop_back();
    if (at(sx, sy) == edge || at(sx, sy) == ink) continue;
    int left = sx, right = sx;
    while (left > 0 && at(left - 1, sy) != edge && at(left - 1, sy) != ink) --left;
    while (right < kWidth - 1 && at(right + 1, sy) != edge && at(right + 1, sy) != ink) ++right;
    std::fill(Row(sy) + left, Row(sy) + right + 1, ink);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool open = false;
      for (int px = left; px <= right; ++px) {
        bool want = at(px, ny) != edge && at(px, ny) != ink;
        if (want && !open) todo.emplace_back(px, ny);
        open = want;
      }
    }
  }
}

Image Raster::GetImage(int x0, int y0, int x1, int y1) const {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  Image image;
  image.width = x1 - x0 + 1;
  image.height = y1 - y0 + 1;
  image.pixels.resize(static_cast<size_t>(image.width * image.height));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels[static_cast<size_t>(y * image.width + x)] =
          static_cast<uint8_t>(std::max(PixelAt(x0 + x, y0 + y), 0));
  return image;
}

void Raster::PutImage(int x, int y, const Image& image, PutMode mode) {
  for (int iy = 0; iy < image.height; ++iy)
    for (int ix = 0; ix < image.width; ++ix) {
      int px = x + ix, py = y + iy;
      if (!Inside(px, py)) continue;
      uint8_t value = image.pixels[static_cast<size_t>(iy * image.width + ix)];
      Row(py)[px] = mode == PutMode::Xor ? static_cast<uint8_t>((Row(py)[px] ^ value) & 15) : value;
    }
}

namespace {

// For each glyph row byte, the eight pixels it sets (0xFF) and leaves (0x00), left to right.
constexpr std::array<std::array<uint8_t, 8>, 256> MakeGlyphMasks() {
  std::array<std::array<uint8_t, 8>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int c = 0; c < 8; ++c) masks[bits][c] = (bits & (0x80 >> c)) ? 0xFF : 0x00;
  return masks;
}
constexpr auto kGlyphMasks = MakeGlyphMasks();

}  // namespace

void Raster::DrawChar(int x, int y, unsigned char ch, int fg, int bg, int cell_height) {
  const uint8_t* glyph = cell_height >= 14 ? &kFont8x14[ch * 14] : &kFont8x8[ch * 8];
  int rows = cell_height >= 14 ? 14 : 8;
  if (Inside(x, y) && Inside(x + 7, y + cell_height - 1)) {
    // A whole cell on the page, as text always is: eight pixels at a time, since every
    // received packet puts a line of text on screen.
    const uint64_t fg8 = 0x0101010101010101ull * Ink(fg), bg8 = 0x0101010101010101ull * Ink(bg);
    for (int r = 0; r < cell_height; ++r) {
      uint64_t mask;
      std::memcpy(&mask, kGlyphMasks[r < rows ? glyph[r] : 0].data(), 8);
      uint64_t pixels = (mask & fg8) | (~mask & bg8);
      std::memcpy(Row(y + r) + x, &pixels, 8);
    }
    return;
  }
  for (int r = 0; r < cell_height; ++r) {
    uint8_t bits = r < rows ? glyph[r] : 0;
    for (int c = 0; c < 8; ++c) Pixel(x + c, y + r, bits & (0x80 >> c) ? fg : bg);
  }
}

}  // namespace core
