#include "display/sprites.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "display/canvas.h"

namespace display {

namespace {

// The most rows of a fill's area that a put follows where the screen stops it.
constexpr int kFollowRows = 32;
// A value no colour has: the scratch page's "nothing drawn here".
constexpr uint8_t kNothing = 0xFF;
// How far from its point a kept drawing may reach; the scratch page is blanked that far.
// Symbols lie well within it (and the screen's point within it of the page, else nothing is
// drawn), so a drawing that reaches farther came from a damaged glyph file.
constexpr int kReach = 64;
// Notes a drawing on the scratch page with its point at (x, y). The first pass keeps each
// fill and the strokes before the first; pass k > 0 keeps only the strokes between fill k - 1
// and fill k (or the end), on a page blanked after fill k - 1, so that every pixel they set
// shows, whatever was there.
class FillNotes final : public FillWatch {
 public:
  FillNotes(core::Raster& scratch, const core::Rect& window, int x, int y, Sprite& sprite,
            size_t pass)
      : scratch_(scratch), window_(window), x_(x), y_(y), sprite_(sprite), pass_(pass) {}

  void Before(const core::Rect& clip) override {
    if (pass_ == 0) {
      if (fills_ == 0) TakeStrokes();
      before_ = scratch_.GetImage(clip.x0, clip.y0, clip.x1, clip.y1);
    } else if (fills_ == pass_) {
      TakeStrokes();
    }
  }
  void After(int fx, int fy, int ink, int border, const core::Rect& clip) override {
    if (pass_ == 0) {
      Sprite::Fill fill;
      fill.x = fx - x_, fill.y = fy - y_;
      fill.ink = ink, fill.border = border;
      fill.clip = {clip.x0 - x_, clip.y0 - y_, clip.x1 - x_, clip.y1 - y_};
      fill.area = scratch_.LastPaintArea(x_, y_);
      const auto after = scratch_.GetImage(clip.x0, clip.y0, clip.x1, clip.y1);
      // Only the area can hold pixels the fill uncovered.
      const auto& a = fill.area;
      const int ax = x_ + a.left, ay = y_ + a.top;
      fill.open = core::MakeCutout(
          ax, ay, ax + a.width - 1, ay + a.height - 1, x_, y_, [&](int px, int py) {
            const size_t at = static_cast<size_t>((py - clip.y0) * after.width + px - clip.x0);
            return before_.pixels[at] == kNothing && after.pixels[at] != kNothing ? 0 : -1;
          });
      if (fill.ink == fill.border && a.words == 2 && a.height <= kFollowRows &&
          fill.x - a.left >= 0 && fill.x - a.left < 16 && fill.y - a.top >= 0 &&
          fill.y - a.top < a.height) {
        for (int r = 0; r < a.height; ++r) {
          uint32_t bits = 0;
          for (int c = 0; c < a.width; ++c) {
            const size_t at =
                static_cast<size_t>((ay + r - clip.y0) * after.width + ax + c - clip.x0);
            const size_t in = static_cast<size_t>(r * a.words * 8 + c);
            if (reinterpret_cast<const uint8_t*>(a.mask.data())[in]) bits |= 1u << c;
            if (before_.pixels[at] == kNothing && after.pixels[at] != kNothing)
              bits |= 1u << (16 + c);
          }
          fill.rows.push_back(bits);
        }
      }
      sprite_.fills.push_back(std::move(fill));
    } else if (fills_ + 1 == pass_) {
      scratch_.Blank(window_, kNothing);
    }
    ++fills_;
  }
  void Unbounded() override { unbounded = true; }
  // At the end of the drawing: the strokes after the last fill, for the last pass.
  void End() {
    if (pass_ > 0 && sprite_.strokes.size() == pass_) TakeStrokes();
  }

  bool unbounded = false;

 private:
  void TakeStrokes() { sprite_.strokes.push_back(scratch_.TakeCutout(window_, kNothing, x_, y_)); }

  core::Raster& scratch_;
  const core::Rect window_;
  const int x_, y_;
  Sprite& sprite_;
  const size_t pass_;
  size_t fills_ = 0;
  core::Image before_;
};

// The runs of a row's open pixels that hold a pixel of from (a subset of open).
uint32_t RowRuns(uint32_t from, uint32_t open) {
  // Rightwards the carry of an add runs to the end of each run; leftwards doubling steps.
  const uint32_t right = (open & ~(open + from)) | from;
  uint32_t left = from, through = open;
  left |= through & left >> 1, through &= through >> 1;
  left |= through & left >> 2, through &= through >> 2;
  left |= through & left >> 4, through &= through >> 4;
  left |= through & left >> 8;
  return right | left;
}

// What a fill reached on the screen, bit c of row r + 1 for the pixel (c, r) of its area's
// box (rows 0 and rows + 1 stay empty), when it was followed.
struct Followed {
  bool done = false;
  std::array<uint32_t, kFollowRows + 2> reached;
};

// Follows a fill of the rows it keeps where the screen has the border colour on pixels of
// its area (the drawing before it put exactly): they stop the fill and keep their colour,
// the ink. Tells whether it reaches every other pixel of the area, and so gives the area.
bool Follow(const Sprite::Fill& fill, const core::Raster& screen, int x, int y,
            Followed& followed) {
  const auto& a = fill.area;
  const int rows = a.height;
  std::array<uint32_t, kFollowRows + 2> open;
  screen.ColourBits(x + a.left, y + a.top, rows, fill.border, &open[1]);
  open[0] = open[rows + 1] = 0;
  auto& reached = followed.reached;
  uint32_t any_open = 0;
  for (int r = 1; r <= rows; ++r) {
    const uint32_t bits = fill.rows[static_cast<size_t>(r - 1)];
    open[r] = bits & 0xFFFF & ~(bits >> 16 & open[r]);
    any_open |= open[r];
    reached[r] = 0;
  }
  reached[0] = reached[rows + 1] = 0;
  followed.done = true;
  const uint32_t seed = 1u << (fill.x - a.left);
  const int seed_row = fill.y - a.top + 1;
  // A fill that starts on a stop fills nothing.
  if (!(open[seed_row] & seed)) return any_open == 0;
  reached[seed_row] = RowRuns(seed, open[seed_row]);
  auto grow = [&](int r) {
    const uint32_t near = (reached[r - 1] | reached[r] | reached[r + 1]) & open[r];
    if (!(near & ~reached[r])) return false;
    reached[r] = RowRuns(near, open[r]);
    return true;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (int r = 1; r <= rows; ++r) grew |= grow(r);
    for (int r = rows; r >= 1; --r) grew |= grow(r);
  }
  for (int r = 1; r <= rows; ++r)
    if (reached[r] != open[r]) return false;
  return true;
}

// Whether the fill, with the drawing before it put at (x, y) exactly, fills its kept area.
bool FillFits(const Sprite::Fill& fill, const core::Raster& screen, int x, int y,
              Followed& followed) {
  followed.done = false;
  const auto& a = fill.area;
  if (a.height > 0 && (int64_t{x} + a.left < 0 || int64_t{x} + a.left + a.width > screen.Width() ||
                       int64_t{y} + a.top < 0 || int64_t{y} + a.top + a.height > screen.Height()))
    return false;  // cut by the page's edge, it may fall apart into pieces it cannot reach
  if (!screen.CutoutMeets(x, y, fill.open, fill.border)) return true;
  return !fill.rows.empty() && Follow(fill, screen, x, y, followed);
}

}  // namespace

namespace {

[[gnu::noinline]] void PutWithFills(const Sprite& sprite, core::Raster& screen, int x, int y) {
  const auto& fills = sprite.fills;
  const auto& strokes = sprite.strokes;
  // While the fills fit, the screen under the rest is as it was: check them all first.
  size_t fitting = 0;
  Followed followed;
  while (fitting < fills.size() && FillFits(fills[fitting], screen, x, y, followed)) ++fitting;
  if (fitting == fills.size()) {
    screen.PutCutout(x, y, sprite.image);
    return;
  }
  // From the first fill that does not fit on, the fills run on the screen itself.
  for (size_t k = 0; k < strokes.size(); ++k) {
    screen.PutCutout(x, y, strokes[k]);
    if (k == fills.size()) break;
    const auto& f = fills[k];
    if (k < fitting) {
      screen.PutCutout(x, y, f.area);
    } else if (k == fitting && followed.done) {
      screen.SetBits(x + f.area.left, y + f.area.top, f.area.height, &followed.reached[1], f.ink);
    } else {
      screen.Paint(x + f.x, y + f.y, f.ink, f.border,
                   {x + f.clip.x0, y + f.clip.y0, x + f.clip.x1, y + f.clip.y1});
    }
  }
}

}  // namespace

void Sprite::Put(core::Raster& screen, Pen& pen, int x, int y) const {
  pen.x = x + pen_x, pen.y = y + pen_y;
  pen.colour = pen_colour;
  pen.angle = 0;
  pen.forced = -1;
  if (turned_pen) {
    pen.turned_angle = turned_angle;
    pen.turn_cos = turn_cos, pen.turn_sin = turn_sin;
  }
  if (fills.empty()) {
    screen.PutCutout(x, y, image);
  } else {
    PutWithFills(*this, screen, x, y);
  }
}

void SpriteCache::Clear() {
  sprites_.clear();
  bytes_ = 0;
  recent_.fill({});
}

Sprite& SpriteCache::Slot(uint64_t key) {
  if (sprites_.size() >= kCapacity && !sprites_.contains(key)) Clear();
  return sprites_[key];
}

SpriteCache::Step SpriteCache::Look(uint64_t key, int turn, const Sprite*& sprite) {
  const uint64_t exact = WithTurn(key, static_cast<uint64_t>(turn));
  Recent* set = RecentSet(exact);
  for (int k = 0; k < 2; ++k)
    if (set[k].key == exact) {
      sprite = set[k].sprite;
      return Step::Put;
    }
  const Step step = LookUp(key, turn, sprite);
  if (step == Step::Put) set[1] = set[0], set[0] = {exact, sprite};
  return step;
}

SpriteCache::Step SpriteCache::LookUp(uint64_t key, int turn, const Sprite*& sprite) {
  // First met, a symbol is only marked; kept drawings are for those that come again.
  auto look = [&](uint64_t k) {
    auto it = sprites_.find(k);
    if (it == sprites_.end()) {
      Slot(k) = Sprite{};
      return Step::Direct;
    }
    sprite = &it->second;
    return sprite->kind == Sprite::Kind::Seen ? Step::Record : Step::Put;
  };
  Step step = look(WithTurn(key, kAnyTurn));
  if (step == Step::Put && sprite->kind == Sprite::Kind::Turns)
    step = look(WithTurn(key, static_cast<uint64_t>(turn)));
  return step;
}

const Sprite& SpriteCache::Record(const core::Raster& screen, Pen& pen, uint64_t key, int turn,
                                  void* draw, DrawCall call) {
  const int height = screen.Height(), colours = screen.Colours();
  core::Raster& scratch = scratch_;
  if (scratch.Height() != height || scratch.Colours() != colours)
    scratch.SetGeometry(height, colours);
  const int x = scratch.Width() / 2, y = height / 2;
  const core::Rect window{x - kReach, y - kReach, x + kReach, y + kReach};
  scratch.Blank(window, kNothing);

  Sprite sprite;
  FillNotes notes(scratch, window, x, y, sprite, 0);
  PenExtent extent{x, y, x, y, false};
  pen.extent = &extent;
  struct Detach {
    Pen& pen;
    ~Detach() { pen.extent = nullptr; }
  } detach{pen};
  // The turn's memo changes only when the drawing turns; an angle no pen has tells.
  const int memo_angle = pen.turned_angle;
  const double memo_cos = pen.turn_cos, memo_sin = pen.turn_sin;
  constexpr int kNoAngle = 1000;
  pen.turned_angle = kNoAngle;
  const bool turned = call(draw, scratch, x, y, notes);
  pen.extent = nullptr;  // the other passes draw the same
  if (pen.turned_angle == kNoAngle) {
    pen.turned_angle = memo_angle, pen.turn_cos = memo_cos, pen.turn_sin = memo_sin;
  } else {
    sprite.turned_pen = true;
    sprite.turned_angle = pen.turned_angle;
    sprite.turn_cos = pen.turn_cos, sprite.turn_sin = pen.turn_sin;
  }
  const bool far = extent.low_x < window.x0 || extent.high_x > window.x1 ||
                   extent.low_y < window.y0 || extent.high_y > window.y1;
  sprite.kind = far || extent.placed || notes.unbounded ? Sprite::Kind::Direct : Sprite::Kind::Kept;
  if (sprite.kind == Sprite::Kind::Kept) {
    sprite.image = scratch.TakeCutout(window, kNothing, x, y);
    for (size_t pass = 1; pass <= sprite.fills.size(); ++pass) {
      scratch.Blank(window, kNothing);
      FillNotes strokes(scratch, window, x, y, sprite, pass);
      call(draw, scratch, x, y, strokes);
      strokes.End();
    }
    if (!sprite.fills.empty() && sprite.strokes.size() != sprite.fills.size() + 1)
      sprite.kind = Sprite::Kind::Direct;
    sprite.pen_x = pen.x - x, sprite.pen_y = pen.y - y;
    sprite.pen_colour = pen.colour;
  }
  if (sprite.kind == Sprite::Kind::Direct) {
    sprite = Sprite{};
    sprite.kind = Sprite::Kind::Direct;
  }
  size_t bytes = 0;
  auto count = [&](const core::Cutout& cut) { bytes += (cut.ink.size() + cut.mask.size()) * 8; };
  count(sprite.image);
  for (const auto& cut : sprite.strokes) count(cut);
  for (const auto& fill : sprite.fills)
    count(fill.area), count(fill.open), bytes += fill.rows.size() * sizeof(uint32_t);
  if (bytes_ + bytes > kMaxBytes) Clear();
  bytes_ += bytes;
  if (!turned) return Slot(WithTurn(key, kAnyTurn)) = std::move(sprite);
  Slot(WithTurn(key, kAnyTurn)).kind = Sprite::Kind::Turns;
  return Slot(WithTurn(key, static_cast<uint64_t>(turn))) = std::move(sprite);
}

}  // namespace display
