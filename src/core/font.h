#pragma once
// Bitmap fonts of the text grid, code page 437 layout: one byte per glyph row, most
// significant bit leftmost. Generated into font_data.cpp; see tools/fontgen.

#include <cstdint>

namespace core {

extern const uint8_t kFont8x14[256 * 14];
extern const uint8_t kFont8x8[256 * 8];

}  // namespace core
