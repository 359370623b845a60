#pragma once
// The raster scaled onto the window's own surface by our code (whole steps, nearest
// neighbour, 4:3), and which rows of the surface changed since the last drawing: only those
// go to the window system.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/raster.h"

namespace platform::sdl {

// The picture for a window: the largest 4:3 rectangle whose width is a whole multiple of 640
// (2 x 640 = 1280 x 960 by default), centred; smaller than 640 x 480 only when the window is.
SDL_Rect PictureRect(int window_w, int window_h);

class Picture {
 public:
  // Draws a page of palette entries (640 a row, `height` rows) on the surface, which must be
  // locked where SDL asks for it, and gives the part of the surface that changed: w == 0 when
  // nothing did. Only the rows that differ from the last drawing are drawn; all of it is when
  // `whole` is set (a new surface), or the surface, its format, the height or the colours
  // changed (or its memory is not where it was).
  SDL_Rect Draw(SDL_Surface* surface, const uint8_t* page, int height,
                const std::array<core::Rgb, 16>& colours, bool whole);

  // Where the picture lies on the surface last drawn (w == 0 before the first drawing).
  SDL_Rect Placed() const { return rect_; }

 private:
  // One picture row of a page row, in the surface's pixel format.
  void ScaleRow(const uint8_t* source, int bytes_per_pixel);

  std::vector<uint8_t> page_;  // the page as last drawn
  std::array<core::Rgb, 16> colours_{};
  const void* surface_pixels_ = nullptr;  // a surface made anew is drawn whole
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
  int surface_w_ = 0, surface_h_ = 0;
  SDL_Rect rect_{0, 0, 0, 0};
  std::array<Uint32, 16> pixels_{};  // the colours as the surface's pixel values
  std::vector<int> column_;          // picture column -> page column
  std::vector<uint8_t> row_;
};

}  // namespace platform::sdl
