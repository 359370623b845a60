// Draws the program's icon with its own raster and symbols, and writes it as a 64 x 64 PNG:
//   make-icon PROGRAM_DIR OUT.png

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/program.h"
#include "display/symbols.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-icon PROGRAM_DIR OUT.png\n");
    return 2;
  }
  platform::HeadlessPlatform platform(argv[1], std::make_unique<platform::ManualClock>());
  Program p(platform);
  platform.SetMode(9);
  core::Raster& screen = platform.Screen();
  screen.Clear(0);
  // A station on a dark map: a range ring, a coast line and a car.
  constexpr int kSize = 32, kLeft = 100, kTop = 100;
  screen.FillBox(kLeft, kTop, kLeft + kSize - 1, kTop + kSize - 1, 1);
  screen.Line(kLeft, kTop + 24, kLeft + 10, kTop + 20, 11);
  screen.Line(kLeft + 10, kTop + 20, kLeft + 31, kTop + 27, 11);
  screen.Circle(kLeft + 16, kTop + 15, 13, 14);
  display::LoadOverlayGlyphs(p);
  display::DrawSymbol(p, "/>", 0, kLeft + 16, kTop + 15, 12);

  // Each raster pixel becomes 2 x 2.
  std::vector<png_byte> rgba(static_cast<size_t>(4 * 2 * kSize * 2 * kSize));
  for (int y = 0; y < 2 * kSize; ++y)
    for (int x = 0; x < 2 * kSize; ++x) {
      core::Rgb c = screen.ColourOf(screen.PixelAt(kLeft + x / 2, kTop + y / 2));
      png_byte* px = &rgba[static_cast<size_t>(4 * (y * 2 * kSize + x))];
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 2 * kSize;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "make-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
