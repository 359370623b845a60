/*
 * Keeps a copy of the page last drawn and repaints only the band of rows between the first and
 * last difference. A whole drawing also rebuilds what depends on the surface and palette: the
 * picture's place, the pixel values, the column table and the row buffer. Later partial drawings
 * rely on these, so a change in anything they derive from has to force a whole one. Each page row
 * is scaled once into the row buffer and then copied to every picture row that shows it.
 */
#include "platform/sdl/picture.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

SDL_Rect PictureRect(int window_w, int window_h) {
  // The tighter side decides: 1300 x 1000 gives min(2, 2) = 2, so 1280 x 960 placed at (10, 20).
  int k = std::min(window_w / 640, window_h / 480);
  int w = 0, h = 0;
  if (k >= 1) {
    w = 640 * k, h = 480 * k;
  } else {
    // Below 640 x 480 the scale is no longer a whole step: 400 x 240 gives 320 x 240 at x = 40.
    // The floor of 1 keeps the height usable as a divisor in Draw.
    w = std::max(1, std::min(window_w, window_h * 4 / 3));
    h = std::max(1, w * 3 / 4);
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

namespace {

constexpr int kWidth = 640;

bool SameColours(const std::array<core::Rgb, 16>& a, const std::array<core::Rgb, 16>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](const core::Rgb& x, const core::Rgb& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b;
  });
}

// The first picture row that shows page row `row`: picture row y shows page row
// y * height / h.
int FirstPictureRow(int row, int height, int h) {
  // Rounds up, as the inverse of that rounded-down division. With 350 page rows on 960 picture
  // rows, row 1 starts at (960 + 349) / 350 = 3, since picture row 2 still shows page row 0.
  return static_cast<int>((static_cast<long>(row) * h + height - 1) / height);
}

}  // namespace

// Fills row_ through column_ and pixels_, so all three must already match rect_ and the surface's
// format.
void Picture::ScaleRow(const uint8_t* source, int bytes_per_pixel) {
  uint8_t* out = row_.data();
  const int w = rect_.w;
  switch (bytes_per_pixel) {
    case 4:
      for (int x = 0; x < w; ++x) {
        // The mask keeps the index within the 16 pixel values whatever the page byte holds.
        Uint32 pixel = pixels_[source[column_[static_cast<size_t>(x)]] & 15];
        std::memcpy(out + 4 * x, &pixel, 4);
      }
      break;
    case 2:
      for (int x = 0; x < w; ++x) {
        auto pixel = static_cast<Uint16>(pixels_[source[column_[static_cast<size_t>(x)]] & 15]);
        std::memcpy(out + 2 * x, &pixel, 2);
      }
      break;
    case 3:
      for (int x = 0; x < w; ++x) {
        Uint32 pixel = pixels_[source[column_[static_cast<size_t>(x)]] & 15];
        uint8_t* p = out + 3 * x;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        // No integer type is three bytes wide, so the bytes are laid down singly in the machine's
        // order.
        p[0] = static_cast<uint8_t>(pixel), p[1] = static_cast<uint8_t>(pixel >> 8),
        p[2] = static_cast<uint8_t>(pixel >> 16);
#else
        p[0] = static_cast<uint8_t>(pixel >> 16), p[1] = static_cast<uint8_t>(pixel >> 8),
        p[2] = static_cast<uint8_t>(pixel);
#endif
      }
      break;
    default:
      for (int x = 0; x < w; ++x)
        out[x] = static_cast<uint8_t>(pixels_[source[column_[static_cast<size_t>(x)]] & 15]);
      break;
  }
}

SDL_Rect Picture::Draw(SDL_Surface* surface, const uint8_t* page, int height,
                       const std::array<core::Rgb, 16>& colours, bool whole) {
  // Leaves before the kept state is touched, so the next call still finds the same differences.
  if (surface->w < 1 || surface->h < 1 || !surface->pixels || height < 1) return {0, 0, 0, 0};
  const SDL_PixelFormat* format = surface->format;
  const size_t page_bytes = static_cast<size_t>(kWidth) * static_cast<size_t>(height);
  // The size test also covers the first call, when page_ is empty, and ensures that the
  // comparisons below stay inside it.
  whole = whole || surface->pixels != surface_pixels_ || format->format != format_ ||
          surface->w != surface_w_ || surface->h != surface_h_ || page_.size() != page_bytes ||
          !SameColours(colours, colours_);
  // The band of page rows that differ from the last drawing.
  int first = 0, last = height - 1;
  if (!whole) {
    // Past this return at least one row differs, which is what stops the two searches below.
    if (std::memcmp(page_.data(), page, page_bytes) == 0) return {0, 0, 0, 0};
    auto differs = [&](int y) {
      size_t at = static_cast<size_t>(y) * kWidth;
      return std::memcmp(page_.data() + at, page + at, kWidth) != 0;
    };
    while (!differs(first)) ++first;
    while (!differs(last)) --last;
    // Rows outside the band are equal already, so copying the band brings page_ fully up to date.
    std::memcpy(page_.data() + static_cast<size_t>(first) * kWidth,
                page + static_cast<size_t>(first) * kWidth,
                static_cast<size_t>(last - first + 1) * kWidth);
  } else {
    page_.assign(page, page + page_bytes);
  }

  if (whole) {
    surface_pixels_ = surface->pixels;
    format_ = format->format;
    surface_w_ = surface->w, surface_h_ = surface->h;
    colours_ = colours;
    rect_ = PictureRect(surface->w, surface->h);
    for (size_t i = 0; i < pixels_.size(); ++i)
      pixels_[i] = SDL_MapRGB(format, colours[i].r, colours[i].g, colours[i].b);
    column_.resize(static_cast<size_t>(rect_.w));
    // At width 1280, picture column 5 takes page column 2; at width 320 it takes column 10.
    for (int x = 0; x < rect_.w; ++x) column_[static_cast<size_t>(x)] = x * kWidth / rect_.w;
    row_.resize(static_cast<size_t>(rect_.w) * format->BytesPerPixel);
    // A picture smaller than the surface leaves black borders.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 0, 0, 0));
  }

  // If only page row 100 of 350 changed and the picture is 960 high, top is 275 and bottom 278, so
  // three picture rows are redrawn.
  const int top = FirstPictureRow(first, height, rect_.h);
  const int bottom = std::min(rect_.h, FirstPictureRow(last + 1, height, rect_.h));
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const size_t left = static_cast<size_t>(rect_.x) * format->BytesPerPixel;
  // No page row is -1, so the first pass always scales.
  int scaled = -1;
  for (int y = top; y < bottom; ++y) {
    int source = static_cast<int>(static_cast<long>(y) * height / rect_.h);
    if (source != scaled) {
      ScaleRow(page + static_cast<size_t>(source) * kWidth, format->BytesPerPixel);
      scaled = source;
    }
    // Rows are stepped by pitch, which may exceed the width in bytes.
    std::memcpy(pixels + static_cast<size_t>(rect_.y + y) * surface->pitch + left, row_.data(),
                row_.size());
  }
  // The borders were cleared too, so the whole surface counts as changed.
  if (whole) return {0, 0, surface->w, surface->h};
  // The height can be 0 when a picture shorter than the page shows none of the changed rows.
  return {rect_.x, rect_.y + top, rect_.w, bottom - top};
}

}  // namespace platform::sdl
