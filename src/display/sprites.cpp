#include "display/sprites.h"

#include <algorithm>

#include "display/canvas.h"

namespace display {

namespace {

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

// Whether the fill, with the drawing before it put at (x, y) exactly, fills its kept area.
bool FillFits(const Sprite::Fill& fill, const core::Raster& screen, int x, int y) {
  const auto& a = fill.area;
  if (a.height > 0 && (int64_t{x} + a.left < 0 || int64_t{x} + a.left + a.width > screen.Width() ||
                       int64_t{y} + a.top < 0 || int64_t{y} + a.top + a.height > screen.Height()))
    return false;  // cut by the page's edge, it may fall apart into pieces it cannot reach
  return !screen.CutoutMeets(x, y, fill.open, fill.border);
}

}  // namespace

void Sprite::Put(core::Raster& screen, Pen& pen, int x, int y) const {
  // While the fills fit, the screen under the rest is as it was: check them all first.
  size_t fitting = 0;
  while (fitting < fills.size() && FillFits(fills[fitting], screen, x, y)) ++fitting;
  if (fitting == fills.size()) {
    screen.PutCutout(x, y, image);
  } else {
    // From the first fill that does not fit on, the fills run on the screen itself.
    for (size_t k = 0; k < strokes.size(); ++k) {
      screen.PutCutout(x, y, strokes[k]);
      if (k == fills.size()) break;
      const auto& f = fills[k];
      if (k < fitting) {
        screen.PutCutout(x, y, f.area);
      } else {
        screen.Paint(x + f.x, y + f.y, f.ink, f.border,
                     {x + f.clip.x0, y + f.clip.y0, x + f.clip.x1, y + f.clip.y1});
      }
    }
  }
  pen.x = x + pen_x, pen.y = y + pen_y;
  pen.colour = pen_colour;
  pen.angle = 0;
  pen.forced = -1;
  if (turned_pen) {
    pen.turned_angle = turned_angle;
    pen.turn_cos = turn_cos, pen.turn_sin = turn_sin;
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
  for (const auto& fill : sprite.fills) count(fill.area), count(fill.open);
  if (bytes_ + bytes > kMaxBytes) Clear();
  bytes_ += bytes;
  if (!turned) return Slot(WithTurn(key, kAnyTurn)) = std::move(sprite);
  Slot(WithTurn(key, kAnyTurn)).kind = Sprite::Kind::Turns;
  return Slot(WithTurn(key, static_cast<uint64_t>(turn))) = std::move(sprite);
}

}  // namespace display
