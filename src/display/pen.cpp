#include "display/pen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace display {

namespace {

// Glyph strings come from a file; a huge number must not overflow the pen.
constexpr long kMaxArgument = 100000;

struct Reader {
  std::string_view text;
  size_t at = 0;

  bool Done() const { return at >= text.size(); }
  void SkipBlanks() {
    while (!Done() && text[at] == ' ') ++at;
  }
  char Peek() {
    SkipBlanks();
    if (Done()) return '\0';
    char c = text[at];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // An optional sign and digits. has_digits tells whether a number stood there at all.
  long Number(long missing, bool& has_sign, bool& has_digits) {
    SkipBlanks();
    has_sign = has_digits = false;
    int sign = 1;
    if (!Done() && (text[at] == '+' || text[at] == '-')) {
      has_sign = true;
      if (text[at] == '-') sign = -1;
      ++at;
      SkipBlanks();
    }
    long value = 0;
    while (!Done() && text[at] >= '0' && text[at] <= '9') {
      has_digits = true;
      if (value < kMaxArgument) value = value * 10 + (text[at] - '0');
      ++at;
    }
    if (!has_digits) return missing;
    return sign * std::min(value, kMaxArgument);
  }
  long Number(long missing) {
    bool has_sign = false, has_digits = false;
    return Number(missing, has_sign, has_digits);
  }
};

// Screen y grows downwards, so a counter-clockwise turn takes (1, 0) to (0, -1).
void Rotate(Pen& pen, long dx, long dy, long& rx, long& ry) {
  if (pen.angle == 0) {
    rx = dx, ry = dy;
    return;
  }
  if (pen.angle != pen.turned_angle) {
    double a = pen.angle * M_PI / 180;
    pen.turn_cos = std::cos(a), pen.turn_sin = std::sin(a), pen.turned_angle = pen.angle;
  }
  rx = std::lround(dx * pen.turn_cos + dy * pen.turn_sin);
  ry = std::lround(-dx * pen.turn_sin + dy * pen.turn_cos);
}

int Clip(long v) { return static_cast<int>(std::clamp(v, -kMaxArgument, kMaxArgument)); }

// The raster's own line, walked incrementally: step i of n moves the major coordinate by one
// and rounds the minor one half away from zero, so the pixels are the raster's exactly. Glyph
// strokes are a few pixels long and lie on the screen; anything else goes to the raster.
void Stroke(core::Raster& screen, int x0, int y0, int x1, int y1, int colour) {
  const int w = screen.Width(), h = screen.Height();
  if (x0 < 0 || x1 < 0 || y0 < 0 || y1 < 0 || x0 >= w || x1 >= w || y0 >= h || y1 >= h) {
    screen.Line(x0, y0, x1, y1, colour);
    return;
  }
  const int dx = x1 - x0, dy = y1 - y0;
  const int n = std::max(std::abs(dx), std::abs(dy));
  if (n == 0) {
    screen.Pixel(x0, y0, colour);
    return;
  }
  if (dy == 0) {
    screen.FillBox(std::min(x0, x1), y0, std::max(x0, x1), y0, colour);
    return;
  }
  const int ax = std::abs(dx), ay = std::abs(dy);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // q = floor((2 a i + n) / 2n), kept as a quotient and a remainder.
  int qx = 0, rx = n, qy = 0, ry = n;
  for (int i = 0; i <= n; ++i) {
    screen.Pixel(x0 + sx * qx, y0 + sy * qy, colour);
    rx += 2 * ax, ry += 2 * ay;
    while (rx >= 2 * n) rx -= 2 * n, ++qx;
    while (ry >= 2 * n) ry -= 2 * n, ++qy;
  }
}

}  // namespace

void Draw(core::Raster& screen, Pen& pen, std::string_view commands) {
  Reader in{commands};
  bool blind = false;  // B: the next move does not draw
  bool back = false;   // N: the pen returns after the next move

  auto move_to = [&](long nx, long ny) {
    int ox = pen.x, oy = pen.y;
    int tx = Clip(nx), ty = Clip(ny);
    if (pen.extent) {
      auto& e = *pen.extent;
      e.low_x = std::min(e.low_x, tx), e.high_x = std::max(e.high_x, tx);
      e.low_y = std::min(e.low_y, ty), e.high_y = std::max(e.high_y, ty);
    }
    if (!blind) Stroke(screen, ox, oy, tx, ty, pen.Ink(pen.colour));
    if (back) {
      pen.x = ox, pen.y = oy;
    } else {
      pen.x = tx, pen.y = ty;
    }
    blind = back = false;
  };
  auto move_by = [&](long dx, long dy) {
    long rx = 0, ry = 0;
    Rotate(pen, dx, dy, rx, ry);
    move_to(pen.x + rx, pen.y + ry);
  };

  while (!in.Done()) {
    char c = in.Peek();
    if (c == '\0') break;
    ++in.at;
    switch (c) {
      case 'B': blind = true; break;
      case 'N': back = true; break;
      case 'U': {
        long n = in.Number(1);
        move_by(0, -n);
        break;
      }
      case 'D': {
        long n = in.Number(1);
        move_by(0, n);
        break;
      }
      case 'L': {
        long n = in.Number(1);
        move_by(-n, 0);
        break;
      }
      case 'R': {
        long n = in.Number(1);
        move_by(n, 0);
        break;
      }
      case 'E': {
        long n = in.Number(1);
        move_by(n, -n);
        break;
      }
      case 'F': {
        long n = in.Number(1);
        move_by(n, n);
        break;
      }
      case 'G': {
        long n = in.Number(1);
        move_by(-n, n);
        break;
      }
      case 'H': {
        long n = in.Number(1);
        move_by(-n, -n);
        break;
      }
      case 'M': {
        bool relative = false, has_x = false;
        long mx = in.Number(0, relative, has_x);
        if (in.Peek() == ',') ++in.at;
        long my = in.Number(0);
        if (!has_x) break;
        if (relative) {
          move_by(mx, my);
        } else {
          if (pen.extent) pen.extent->placed = true;
          move_to(mx, my);
        }
        break;
      }
      case 'C': pen.colour = static_cast<int>(in.Number(1) & 15); break;
      case 'T': {
        if (in.Peek() != 'A') break;
        ++in.at;
        long n = in.Number(1);
        if (n >= -360 && n <= 360) pen.angle = static_cast<int>(n);
        break;
      }
      default:
        // Not ours (S, P, X and the like, or damage): skip its number.
        in.Number(0);
        break;
    }
  }
}

}  // namespace display
