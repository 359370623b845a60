// The raster scaled onto a window surface of any usual pixel format, and the band of rows a
// change sends: drawing only that band must leave the surface as drawing it whole would.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/picture.h"

namespace {

using platform::sdl::Picture;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The pointer frees its surface through SDL_FreeSurface. If SDL cannot make one the pointer is
// empty and nothing is freed.
SurfacePtr MakeSurface(int w, int h, Uint32 format) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format),
                    &SDL_FreeSurface);
}

// Sixteen different colours, which also stay different in the five and six bits of RGB565. The
// tint changes red only and wraps at 256: entry 9 is 153 + 80 = 233, and with a tint of 40 it
// becomes 273 - 256 = 17.
std::array<core::Rgb, 16> Colours(uint8_t tint = 0) {
  std::array<core::Rgb, 16> c{};
  for (int i = 0; i < 16; ++i)
    c[static_cast<size_t>(i)] = {static_cast<uint8_t>((i & 1) * 0x99 + (i & 8) * 10 + tint),
                                 static_cast<uint8_t>((i & 2) * 0x55),
                                 static_cast<uint8_t>((i & 4) * 0x3F)};
  return c;
}

// A page with something different in every row, so that a change shows in every row it touches.
std::vector<uint8_t> Page(int height, unsigned seed) {
  std::vector<uint8_t> page(static_cast<size_t>(640 * height));
  // One byte per pixel, holding a colour number from 0 to 15. The number is taken from bits 16 to
  // 19 because the low bits of such a generator repeat after short runs. The same seed gives the
  // same page each time.
  for (auto& p : page) p = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16 & 15);
  return page;
}

// Reads one pixel back as a colour. Rows are stepped by pitch, not by width, since SDL may pad
// them.
core::Rgb At(const SDL_Surface* s, int x, int y) {
  const auto* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 pixel = 0;
  switch (s->format->BytesPerPixel) {
    case 4: std::memcpy(&pixel, p, 4); break;
    case 2: {
      Uint16 v = 0;
      std::memcpy(&v, p, 2);
      pixel = v;
      break;
    }
    // Three-byte pixels have no integer type of their own, so the value is put together byte by
    // byte, lowest first.
    default: pixel = static_cast<Uint32>(p[0] | p[1] << 8 | p[2] << 16); break;  // little endian
  }
  core::Rgb c;
  SDL_GetRGB(pixel, s->format, &c.r, &c.g, &c.b);
  return c;
}

// A colour as the surface's format keeps it.
core::Rgb Kept(const SDL_Surface* s, core::Rgb c) {
  // Going into the format and back gives the expected colour the same loss as the drawn one;
  // RGB565, for instance, keeps only five bits of red.
  core::Rgb k;
  SDL_GetRGB(SDL_MapRGB(s->format, c.r, c.g, c.b), s->format, &k.r, &k.g, &k.b);
  return k;
}

bool Same(core::Rgb a, core::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Compares the bytes of the visible pixels only. The padding up to pitch may differ between
// surfaces without meaning anything.
bool SameRow(const SDL_Surface* a, const SDL_Surface* b, int y) {
  return std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                     static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                     static_cast<size_t>(a->w) * a->format->BytesPerPixel) == 0;
}

// w and h are the surface's size, height is the number of page rows, and picture is where the
// scaled page is expected on the surface.
struct Case {
  Uint32 format;
  int w, h, height;
  SDL_Rect picture;
};

// The picture is 4:3 and centred, with odd remainders cut. In 1600 x 1200 it is 1280 x 960 at
// (1600 - 1280) / 2 = 160 and (1200 - 960) / 2 = 120. In 500 x 400 it is 500 x 375, and 25 / 2
// gives 12.
const Case kCases[] = {
    {SDL_PIXELFORMAT_RGB888, 1280, 960, 350, {0, 0, 1280, 960}},
    {SDL_PIXELFORMAT_RGB888, 1600, 1200, 200, {160, 120, 1280, 960}},  // centred, black around
    {SDL_PIXELFORMAT_ARGB8888, 700, 500, 350, {30, 10, 640, 480}},     // the next step down
    {SDL_PIXELFORMAT_RGB565, 500, 400, 350, {0, 12, 500, 375}},        // below 640 x 480
    {SDL_PIXELFORMAT_RGB24, 1920, 1080, 200, {320, 60, 1280, 960}},
    {SDL_PIXELFORMAT_BGR24, 641, 481, 350, {0, 0, 640, 480}},
};

std::string Name(const Case& c) {
  return std::string(SDL_GetPixelFormatName(c.format)) + " " + std::to_string(c.w) + "x" +
         std::to_string(c.h) + " of " + std::to_string(c.height) + " rows";
}

TEST(SdlPicture, EachPagePixelIsABlockOfTheScaledPictureInAnyFormat) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c));
    auto surface = MakeSurface(c.w, c.h, c.format);
    ASSERT_TRUE(surface);
    auto page = Page(c.height, 7);
    Picture picture;
    SDL_Rect sent = picture.Draw(surface.get(), page.data(), c.height, Colours(), false);
    // The first drawing reports the whole surface, border included, and not just the picture.
    EXPECT_TRUE(sent.x == 0 && sent.y == 0 && sent.w == c.w && sent.h == c.h);
    SDL_Rect r = picture.Placed();
    EXPECT_TRUE(r.x == c.picture.x && r.y == c.picture.y && r.w == c.picture.w &&
                r.h == c.picture.h)
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // Counted rather than expected one by one, as the largest surface has over two million pixels.
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        core::Rgb want{};
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
          int px = (x - r.x) * 640 / r.w, py = (y - r.y) * c.height / r.h;
          want = Kept(surface.get(), Colours()[page[static_cast<size_t>(py * 640 + px)]]);
        }
        wrong += !Same(At(surface.get(), x, y), want);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SdlPicture, AChangeSendsExactlyTheRowsItShowsInAndLeavesTheWholeDrawing) {
  struct Band {
    int first, last;  // page rows changed; -1 counts from the bottom
  };
  for (const Case& c : kCases)
    for (Band band : {Band{0, 0}, Band{-1, -1}, Band{3, 40}, Band{0, -1}}) {
      // With 350 rows, -1 becomes row 349, so Band{0, -1} is the whole page and Band{-1, -1} its
      // last row.
      int first = band.first < 0 ? c.height + band.first : band.first;
      int last = band.last < 0 ? c.height + band.last : band.last;
      SCOPED_TRACE(Name(c) + ", rows " + std::to_string(first) + "-" + std::to_string(last));
      auto surface = MakeSurface(c.w, c.h, c.format);
      auto before = MakeSurface(c.w, c.h, c.format);
      auto whole = MakeSurface(c.w, c.h, c.format);
      auto page = Page(c.height, 7);
      auto changed = Page(c.height, 99);
      // Puts the old rows back above and below the band, so the two pages differ only from first
      // to last.
      std::copy(page.begin(), page.begin() + first * 640, changed.begin());
      std::copy(page.begin() + (last + 1) * 640, page.end(), changed.begin() + (last + 1) * 640);
      // picture draws twice and may send just a band the second time. reference sees the changed
      // page as its first drawing, so it draws everything and serves as the model.
      Picture picture, reference;
      picture.Draw(surface.get(), page.data(), c.height, Colours(), false);
      // A snapshot has to be taken now, because the next Draw changes the same surface.
      SDL_BlitSurface(surface.get(), nullptr, before.get(), nullptr);
      SDL_Rect sent = picture.Draw(surface.get(), changed.data(), c.height, Colours(), false);
      reference.Draw(whole.get(), changed.data(), c.height, Colours(), false);
      int top = c.h, bottom = -1;
      for (int y = 0; y < c.h; ++y) {
        EXPECT_TRUE(SameRow(surface.get(), whole.get(), y)) << "row " << y;
        // top keeps the first line that differs from the snapshot and bottom ends on the last.
        if (!SameRow(surface.get(), before.get(), y)) top = std::min(top, y), bottom = y;
      }
      // The band must be exact, neither short nor generous. For page rows 3 to 40 of 350 on 960
      // lines, the first line showing row 3 is 9 and the last showing row 40 is 112.
      EXPECT_EQ(sent.y, top);
      EXPECT_EQ(sent.y + sent.h - 1, bottom);
      EXPECT_EQ(sent.x, c.picture.x);
      EXPECT_EQ(sent.w, c.picture.w);
      // Drawing the same page once more has nothing to send, which a width of 0 reports.
      EXPECT_EQ(picture.Draw(surface.get(), changed.data(), c.height, Colours(), false).w, 0);
    }
}

// The colours, the height, a surface made anew or a forced drawing: all of it is sent.
TEST(SdlPicture, WhatTheRowsDoNotShowRedrawsAll) {
  auto surface = MakeSurface(1280, 960, SDL_PIXELFORMAT_RGB888);
  auto page = Page(350, 7);
  Picture picture;
  picture.Draw(surface.get(), page.data(), 350, Colours(), false);
  auto Whole = [](SDL_Rect r) { return r.x == 0 && r.y == 0 && r.w == 1280 && r.h == 960; };
  EXPECT_TRUE(Whole(picture.Draw(surface.get(), page.data(), 350, Colours(40), false)));
  // Page, height and surface are unchanged, so only the colours can have caused the redraw; this
  // pixel shows that the new ones were really drawn.
  EXPECT_TRUE(Same(At(surface.get(), 0, 0), Kept(surface.get(), Colours(40)[page[0]])));
  // Nothing at all differs from the call before; the last argument alone forces the drawing.
  EXPECT_TRUE(Whole(picture.Draw(surface.get(), page.data(), 350, Colours(40), true)));
  // The same buffer read as 200 rows. It holds 350, so the shorter height stays within it.
  EXPECT_TRUE(Whole(picture.Draw(surface.get(), page.data(), 200, Colours(40), false)));
  // Same size and format as the first surface, which is still alive, so only the surface itself
  // tells the two apart.
  auto other = MakeSurface(1280, 960, SDL_PIXELFORMAT_RGB888);
  EXPECT_TRUE(Whole(picture.Draw(other.get(), page.data(), 200, Colours(40), false)));
  // After one full drawing the new surface is the known one, and an unchanged page again sends
  // nothing.
  EXPECT_EQ(picture.Draw(other.get(), page.data(), 200, Colours(40), false).w, 0);
}

}  // namespace
