#pragma once
// Reading text back from the screen by its white ink (the default text colour), so that the
// frames the message rows draw over their text do not stand in the way.

#include <cstdint>
#include <string>

#include "core/font.h"
#include "core/raster.h"

namespace vorntest {

// The 80 characters of a text row; "?" for a cell that holds no printable character.
inline std::string WhiteRow(const core::Raster& r, int row, int cell = 0) {
  if (cell == 0) cell = r.Height() >= 350 ? 14 : 8;
  const uint8_t* font = cell == 14 ? core::kFont8x14 : core::kFont8x8;
  std::string text;
  for (int col = 0; col < 80; ++col) {
    char found = '?';
    for (int ch = 32; ch < 127 && found == '?'; ++ch) {
      bool match = true;
      for (int y = 0; y < cell && match; ++y)
        for (int x = 0; x < 8 && match; ++x) {
          bool ink = font[ch * cell + y] & (0x80 >> x);
          match = ink == (r.PixelAt(col * 8 + x, (row - 1) * cell + y) == 15);
        }
      if (match) found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

}  // namespace vorntest
