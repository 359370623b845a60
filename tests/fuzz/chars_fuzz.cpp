// Feeds arbitrary overlay glyph files (SYSTEM\CHARS.SYS) to their reader and draws every
// overlay symbol with them, inside the screen and across its edges.

#include <cstdint>
#include <string>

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
  for (char table : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/\\")) {
    for (char code : std::string("#&>^knv0A")) {
      char symbol[2] = {table, code};
      display::DrawSymbol(p, std::string_view(symbol, 2), data[0], place[0], place[1], 15,
                          place[0] + 5, place[1] + 5);
    }
  }
  st.Check(input);
  return 0;
}
