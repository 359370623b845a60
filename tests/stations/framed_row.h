#pragma once
// The text of a framed row (a prompt in its yellow box): the frame covers the top and bottom
// pixel rows of each cell, so only the rows between are compared with the font (8 x 14).

#include <string>

#include "core/font.h"
#include "support/test_program.h"

namespace vorntest {

inline std::string FramedRowText(TestProgram& t, int row) {
  auto& screen = t.screen();
  std::string text;
  for (int col = 0; col < 80; ++col) {
    char found = '?';
    for (int ch = 32; ch < 256 && found == '?'; ++ch) {
      int fg = -1, bg = -1;
      bool match = true;
      for (int r = 1; r < 13 && match; ++r)
        for (int x = 0; x < 8 && match; ++x) {
          int px = screen.PixelAt(col * 8 + x, (row - 1) * 14 + r);
          int& want = (core::kFont8x14[ch * 14 + r] & (0x80 >> x)) ? fg : bg;
          if (want < 0) want = px;
          match = want == px;
        }
      if (match && (ch == ' ' || (fg >= 0 && bg >= 0 && fg != bg))) found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

}  // namespace vorntest
