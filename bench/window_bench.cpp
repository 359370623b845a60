// Drawing the raster on a 1280 x 960 window surface: all of it (a new surface or palette, and
// every changed frame while the window was drawn whole), the band of one text row (the clock
// ticking), and a frame where nothing changed.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/picture.h"

namespace {

void BM_WindowPicture(benchmark::State& state) {
  enum { kWhole, kOneTextRow, kSame };
  const auto what = state.range(0);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_RGB888);
  std::array<core::Rgb, 16> colours{};
  for (int i = 0; i < 16; ++i)
    colours[static_cast<size_t>(i)] = {static_cast<uint8_t>(i * 16), 0, static_cast<uint8_t>(i)};
  std::vector<uint8_t> page(640 * 350);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 / 640 % 16);
  platform::sdl::Picture picture;
  picture.Draw(surface, page.data(), 350, colours, true);
  uint8_t ink = 0;
  for (auto _ : state) {
    if (what == kOneTextRow)
      for (int y = 0; y < 14; ++y) page[static_cast<size_t>(y * 640 + 600)] = ++ink & 15;
    SDL_Rect sent = picture.Draw(surface, page.data(), 350, colours, what == kWhole);
    benchmark::DoNotOptimize(sent);
  }
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_WindowPicture)->ArgName("whole_band_same")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
