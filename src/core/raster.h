#pragma once
// Our own canvas, standing in for the PC's graphics adapter. Both backends present the same
// bytes, so a screenshot is identical whether it came from the window or from headless running.
//
// Pixels hold palette indices 0..15. Drawing goes to the active page; the backend shows the
// visual page. Any coordinates and sizes are clipped to the page, never an error: what lies
// wholly off the page draws nothing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A small saved rectangle of pixels (the adapter's GET/PUT): the part of the asked rectangle
// that lay on the page, left and top pixels in from the asked corner.
struct Image {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> pixels;
};

// A rectangle by two corners, both inside it.
struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class PutMode { Pset, Xor };

// Pixels drawn once to be put back at any point: a box of rows placed relative to that point,
// each pixel set (its mask byte 0xFF) or left as it was (0), eight pixels to a word.
struct Cutout {
  int left = 0, top = 0;      // the box's corner from the point
  int width = 0, height = 0;  // the box's size in pixels
  int words = 0;              // words a row, 8 pixels each, an even number
  std::vector<uint64_t> ink, mask;
};

// The cutout of the pixels of the box (x0, y0)-(x1, y1) for which value(px, py) is 0..255 (a
// negative value leaves the pixel out), placed relative to (x, y).
template <typename Value>
Cutout MakeCutout(int x0, int y0, int x1, int y1, int x, int y, Value value) {
  int left = x1 + 1, right = x0 - 1, top = y1 + 1, bottom = y0 - 1;
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px)
      if (value(px, py) >= 0) {
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
      }
  Cutout cut;
  if (right < left) return cut;
  cut.left = left - x, cut.top = top - y;
  cut.width = right - left + 1, cut.height = bottom - top + 1;
  cut.words = (cut.width + 15) / 16 * 2;
  const size_t size = static_cast<size_t>(cut.words) * static_cast<size_t>(cut.height);
  cut.mask.assign(size, 0);
  cut.ink.assign(size, 0);
  auto* mask = reinterpret_cast<uint8_t*>(cut.mask.data());
  auto* ink = reinterpret_cast<uint8_t*>(cut.ink.data());
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px) {
      const int v = value(px, py);
      if (v < 0) continue;
      const size_t at = static_cast<size_t>((py - top) * cut.words * 8 + px - left);
      mask[at] = 0xFF;
      ink[at] = static_cast<uint8_t>(v);
    }
  return cut;
}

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

  // Palette entry -> a colour of the adapter. With 350 lines the colour is one of the EGA's 64
  // (bits 1, 2, 4 blue, green, red at two thirds, 8, 16, 32 the same at one third), so entry
  // 6 := 6 turns the default brown (20) into dark yellow, as on the EGA; with 200 lines it is
  // one of the 16 standard colours. SetGeometry restores the default palette.
  void SetPalette(int entry, int colour);
  // The colour value an entry is assigned (EGA value with 350 lines, else 0..15).
  int PaletteEntry(int entry) const;
  Rgb ColourOf(int entry) const;

  void Clear(int colour = 0);
  void Pixel(int x, int y, int colour);
  int PixelAt(int x, int y) const;  // -1 outside
  // A 16-bit style repeats along the line from (x0, y0), most significant bit first: a set
  // bit draws the pixel, a clear one leaves it (0xFFFF solid, 0x00FF dashed). The pixels are
  // those of the whole line, however far its ends lie outside the raster.
  void Line(int x0, int y0, int x1, int y1, int colour, uint16_t style = 0xFFFF);
  // Outline of the rectangle with these corners, each pixel drawn once.
  void Box(int x0, int y0, int x1, int y1, int colour, uint16_t style = 0xFFFF);
  void FillBox(int x0, int y0, int x1, int y1, int colour);
  // Aspect is vertical radius / horizontal radius; 0 takes DefaultAspect(). Below 1 the
  // radius is the horizontal one, above 1 the vertical one.
  void Circle(int cx, int cy, int radius, int colour, double aspect = 0);
  // The part of that outline from angle start to angle end, counter-clockwise, in radians
  // from the east (0 to 2 pi). A negative angle also draws the radius line to that end.
  void Arc(int cx, int cy, int radius, int colour, double start, double end, double aspect = 0);
  // The aspect that looks round on a 4:3 screen: 4/3 x height / width.
  double DefaultAspect() const { return 4.0 / 3.0 * height_ / kWidth; }
  // Fills the 4-connected area around (x, y) up to pixels of the border colour (pixels of
  // the fill colour inside are no border), within the clip rectangle when one is given.
  // Nothing happens on a border pixel or outside the clip.
  void Paint(int x, int y, int fill, int border);
  void Paint(int x, int y, int fill, int border, const Rect& clip);
  // The pixels the last Paint filled, with their colours, relative to (x, y).
  Cutout LastPaintArea(int x, int y) const;
  // Sets the pixels of the rectangle to a raw value, which may be no colour at all: a scratch
  // page marks "nothing drawn here" so.
  void Blank(const Rect& rect, uint8_t raw);
  // The pixels of the rectangle other than blank, with their values, relative to (x, y).
  Cutout TakeCutout(const Rect& rect, uint8_t blank, int x, int y) const;
  // Sets the cutout's pixels with the point at (x, y), clipped to the page.
  void PutCutout(int x, int y, const Cutout& cutout);
  // Whether a pixel of the cutout, put at (x, y), lies on a pixel of this colour on the page.
  bool CutoutMeets(int x, int y, const Cutout& cutout, int colour) const;
  // Where the sixteen pixels from (x, y + r) rightwards are of this colour, r = 0..rows - 1:
  // bit c of bits[r] for the pixel (x + c, y + r). Pixels off the page give clear bits.
  void ColourBits(int x, int y, int rows, int colour, uint32_t* bits) const;
  // Sets the pixels of such bits (the low sixteen of each) to the colour, clipped to the page.
  void SetBits(int x, int y, int rows, const uint32_t* bits, int colour);
  // PutImage puts an image back at the asked corner (x, y) it was taken from.
  Image GetImage(int x0, int y0, int x1, int y1) const;
  void PutImage(int x, int y, const Image& image, PutMode mode = PutMode::Xor);

  // Draws one character cell of the text grid. Cells are 8 pixels wide and cell_height high
  // (14 or 8); the glyph comes from the 8x14 or 8x8 font. On the two-colour screen text is
  // white on black, or black on white when the foreground is 0 and the background is not.
  void DrawChar(int x, int y, unsigned char ch, int fg, int bg, int cell_height);
  // Draws text as cells from (x, y) rightwards, each as DrawChar draws it.
  void DrawText(int x, int y, std::string_view text, int fg, int bg, int cell_height);

  // Rows of the visual page, for presenting and screenshots.
  const uint8_t* PageData(int page) const { return pages_[static_cast<size_t>(page)].data(); }

 private:
  uint8_t* Row(int y) { return pages_[static_cast<size_t>(active_)].data() + y * kWidth; }
  bool Inside(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < height_; }
  uint8_t Ink(int colour) const;
  double UsableAspect(double aspect) const;
  // PutCutout's part on the page when the cutout's corner is at (ox, oy).
  [[gnu::noinline]] void PutCutoutClipped(int64_t ox, int64_t oy, const Cutout& cutout);
  // The line between far ends, which may lie anywhere an int64_t reaches.
  void FarLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int colour, uint16_t style);
  // Calls plot(x, y) for every pixel of the ellipse outline on the page, each once.
  template <typename Plot>
  void EllipsePixels(int cx, int cy, int radius, double aspect, Plot plot) const;
  template <typename Plot>
  void LargeEllipsePixels(int cx, int cy, int a, int b, Plot plot) const;

  // The outlines of the last few small ellipses drawn, as offsets from the centre: circles of
  // one size are drawn over and over (station marks, symbols), and the walk is most of their
  // cost.
  struct Ring {
    int a = -1, b = -1;
    int radius = -1;  // and the aspect of the circle it was walked for
    double aspect = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<std::pair<int, int>> offsets;
    std::vector<int> steps;  // the same from the centre's byte on the page
  };
  const Ring& RingOf(int radius, double aspect, int a, int b);
  std::array<Ring, 4> rings_;
  size_t next_ring_ = 0;

  // Paint's working space, kept between calls so that a fill costs only the area it covers.
  // A copy of the raster starts with none of its own.
  struct PaintScratch {
    PaintScratch() = default;
    PaintScratch(const PaintScratch&) {}
    PaintScratch& operator=(const PaintScratch&) { return *this; }
    // A pixel is done when its mark equals the pass number. The marks come zeroed from the
    // system (calloc), and passes wrap seldom, so a fill costs only the area it covers.
    struct Free {
      void operator()(uint16_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint16_t[], Free> marks;
    size_t size = 0;
    uint16_t pass = 0;
    std::vector<std::pair<int, int>> todo;
    bool filled = false;  // the last fill's box, when it filled any pixel
    Rect box;
  };

  int height_ = 350;
  int colours_ = 16;
  int active_ = 0;
  int visual_ = 0;
  std::array<uint8_t, kColours> palette_{};  // colour value of each entry
  std::array<std::vector<uint8_t>, kPages> pages_;
  PaintScratch paint_;
};

}  // namespace core
