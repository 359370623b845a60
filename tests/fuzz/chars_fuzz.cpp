// Feeds arbitrary overlay glyph files (SYSTEM\CHARS.SYS) to their reader and draws every
// overlay symbol with them, inside the screen and across its edges, directly and from what
// was kept of it.

#include <cstdint>
#include <string>

#include "core/program.h"
#include "core/raster.h"
#include "display/state.h"
#include "display/symbols.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vornfuzz::WriteInput("SYSTEM/CHARS.SYS", input);
  vornfuzz::Station st;
  Program& p = st.p;
  display::LoadOverlayGlyphs(p);
  static const int kPlaces[][2] = {{320, 175}, {0, 0}, {639, 349}, {-20, 100}, {660, 360}};
  const auto& place = kPlaces[data[0] % 5];
  // Each symbol is drawn directly, and some twice more from what was kept of them: the pixels
  // must be the same. A kept drawing reaches 64 pixels at most, so the square around the point
  // holds every pixel that could differ.
  auto& screen = p.platform.Screen();
  for (int i = 0; i < 16; ++i) screen.Line(0, i * 23 + data[0] % 7, 639, i * 19, i);
  const int x0 = place[0] - 70, y0 = place[1] - 70, x1 = place[0] + 70, y1 = place[1] + 70;
  const core::Image under = screen.GetImage(x0, y0, x1, y1);
  const std::string tables = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/\\";
  for (size_t t = 0; t < tables.size(); ++t) {
    const char table = tables[t];
    // A quarter of the tables, by the first byte, are compared; the rest are drawn once.
    const bool compare = (t + data[0]) % 4 == 0;
    for (char code : std::string("#&>^knv0A")) {
      char symbol[2] = {table, code};
      auto draw = [&](bool kept) {
        screen.PutImage(x0, y0, under, core::PutMode::Pset);
        p.display.sprites.enabled = kept;
        display::DrawSymbol(p, std::string_view(symbol, 2), data[0], place[0], place[1], 15,
                            place[0] + 5, place[1] + 5);
        return screen.GetImage(x0, y0, x1, y1).pixels;
      };
      const auto direct = draw(false);
      for (int k = 0; k < 2 && compare; ++k)
        if (draw(true) != direct)
          vornfuzz::Fault(std::string("kept drawing of ") + table + code + " differs", input);
    }
  }
  st.Check(input);
  return 0;
}
