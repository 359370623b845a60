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
    return Done() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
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
    while (!Done() && std::isdigit(static_cast<unsigned char>(text[at]))) {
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
void Rotate(int angle, long dx, long dy, long& rx, long& ry) {
  if (angle == 0) {
    rx = dx, ry = dy;
    return;
  }
  double a = angle * M_PI / 180;
  double c = std::cos(a), s = std::sin(a);
  rx = std::lround(dx * c + dy * s);
  ry = std::lround(-dx * s + dy * c);
}

int Clip(long v) { return static_cast<int>(std::clamp(v, -kMaxArgument, kMaxArgument)); }

}  // namespace

void Draw(core::Raster& screen, Pen& pen, std::string_view commands) {
  Reader in{commands};
  bool blind = false;  // B: the next move does not draw
  bool back = false;   // N: the pen returns after the next move

  auto move_to = [&](long nx, long ny) {
    int ox = pen.x, oy = pen.y;
    int tx = Clip(nx), ty = Clip(ny);
    if (!blind) screen.Line(ox, oy, tx, ty, pen.Ink(pen.colour));
    if (back) {
      pen.x = ox, pen.y = oy;
    } else {
      pen.x = tx, pen.y = ty;
    }
    blind = back = false;
  };
  auto move_by = [&](long dx, long dy) {
    long rx = 0, ry = 0;
    Rotate(pen.angle, dx, dy, rx, ry);
    move_to(pen.x + rx, pen.y + ry);
  };

  while (!in.Done()) {
    char c = in.Peek();
    if (c == '\0') break;
    ++in.at;
    switch (c) {
      case 'B': blind = true; break;
      case 'N': back = true; break;
      case 'U': { long n = in.Number(1); move_by(0, -n); break; }
      case 'D': { long n = in.Number(1); move_by(0, n); break; }
      case 'L': { long n = in.Number(1); move_by(-n, 0); break; }
      case 'R': { long n = in.Number(1); move_by(n, 0); break; }
      case 'E': { long n = in.Number(1); move_by(n, -n); break; }
      case 'F': { long n = in.Number(1); move_by(n, n); break; }
      case 'G': { long n = in.Number(1); move_by(-n, n); break; }
      case 'H': { long n = in.Number(1); move_by(-n, -n); break; }
      case 'M': {
        bool relative = false, has_x = false;
        long mx = in.Number(0, relative, has_x);
        if (in.Peek() == ',') ++in.at;
        long my = in.Number(0);
        if (!has_x) break;
        if (relative) {
          move_by(mx, my);
        } else {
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
