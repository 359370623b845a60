#pragma once
// Reading the text grid back from the raster on rows that carry a frame: pixels of the
// frame's colour are left out of the comparison with the font, so the outline that runs
// through the cells does not hide the text (the text itself is in another colour).

#include <string>

#include "core/font.h"
#include "support/test_program.h"

namespace vorntest {

inline std::string FramedRowText(TestProgram& tp, int row, int frame_colour) {
  auto& screen = tp.screen();
  int cell = screen.Height() >= 350 && tp->core.ScreenRows <= 25 ? 14 : 8;
  const uint8_t* font = cell == 14 ? core::kFont8x14 : core::kFont8x8;
  std::string text;
  for (int col = 0; col < 80; ++col) {
    int x0 = col * 8, y0 = (row - 1) * cell;
    char found = '?';
    for (int ch = 32; ch < 256 && found == '?'; ++ch) {
      int fg = -1, bg = -1;
      bool match = true;
      for (int r = 0; r < cell && match; ++r)
        for (int c = 0; c < 8 && match; ++c) {
          int px = screen.PixelAt(x0 + c, y0 + r);
          if (px == frame_colour) continue;
          bool ink = font[ch * cell + r] & (0x80 >> c);
          int& want = ink ? fg : bg;
          if (want < 0) want = px;
          match = want == px && (fg < 0 || bg < 0 || fg != bg);
        }
      if (match && (ch == ' ' || (fg >= 0 && bg >= 0)))
        found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

}  // namespace vorntest
