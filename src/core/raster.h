#pragma once
// Our own canvas, standing in for the PC's graphics adapter. Both backends present the same
// bytes, so a screenshot is identical whether it came from the window or from headless running.
//
// Pixels hold palette indices 0..15. Drawing goes to the active page; the backend shows the
// visual page. Coordinates outside the raster are clipped, never an error.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A small saved rectangle of pixels (the adapter's GET/PUT).
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

enum class PutMode { Pset, Xor };

class Raster {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kPages = 2;
  static constexpr int kColours = 16;

  Raster();

  // Height 350 or 200; colours 16 or 2. Clears both pages and resets the palette.
  void SetGeometry(int height, int colours);
  int Width() const { return kWidth; }
  int Height() const { return height_; }
  int Colours() const { return colours_; }

  void SetActivePage(int page);
  void SetVisualPage(int page);
  int ActivePage() const { return active_; }
  int VisualPage() const { return visual_; }

  // Palette entry -> one of the 16 standard colours (entry 6 starts as the adapter's brown).
  void SetPalette(int entry, int colour);
  int PaletteEntry(int entry) const;
  Rgb ColourOf(int entry) const;

  void Clear(int colour = 0);
  void Pixel(int x, int y, int colour);
  int PixelAt(int x, int y) const;  // -1 outside
  // A 16-bit style repeats along the line, most significant bit first (0xFFFF solid).
  void Line(int x0, int y0, int x1, int y1, int colour, uint16_t style = 0xFFFF);
  void Box(int x0, int y0, int x1, int y1, int colour);
  void FillBox(int x0, int y0, int x1, int y1, int colour);
  // Aspect is vertical radius / horizontal radius; 0 takes the one that looks round on a 4:3
  // screen for this height.
  void Circle(int cx, int cy, int radius, int colour, double aspect = 0);
  // Fills from (x, y) outward up to pixels of the border colour.
  void Paint(int x, int y, int fill, int border);
  Image GetImage(int x0, int y0, int x1, int y1) const;
  void PutImage(int x, int y, const Image& image, PutMode mode = PutMode::Xor);

  // Draws one character cell of the text grid. Cells are 8 pixels wide and cell_height high
  // (14 or 8); the glyph comes from the 8x14 or 8x8 font.
  void DrawChar(int x, int y, unsigned char ch, int fg, int bg, int cell_height);

  // Rows of the visual page, for presenting and screenshots.
  const uint8_t* PageData(int page) const { return pages_[static_cast<size_t>(page)].data(); }

 private:
  uint8_t* Row(int y) { return pages_[static_cast<size_t>(active_)].data() + y * kWidth; }
  bool Inside(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < height_; }
  uint8_t Ink(int colour) const;

  int height_ = 350;
  int colours_ = 16;
  int active_ = 0;
  int visual_ = 0;
  std::array<uint8_t, kColours> palette_{};
  std::array<std::vector<uint8_t>, kPages> pages_;
};

}  // namespace core
