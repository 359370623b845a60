#pragma once
// Symbols drawn once on a scratch page and kept as cutouts of pixels, so that drawing the same
// symbol again costs a put, not a run of its drawing strings. Strokes, circles and arcs are
// the same wherever they are drawn; a flood fill depends on the screen under it, so a kept
// drawing with fills is put only where the screen would have stopped none of them early.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/raster.h"
#include "display/pen.h"

namespace display {

class FillWatch;

// One symbol's drawing as kept, relative to its point: the pixels its strokes set between
// its fills, each fill, and the whole result.
struct Sprite {
  enum class Kind : uint8_t {
    Seen,    // met once: drawn directly, kept when met again
    Turns,   // its drawing depends on the course: kept under each course
    Kept,    // the pixels below
    Direct,  // reaches too far or is placed absolutely: always drawn directly
  };
  struct Fill {
    int x = 0, y = 0;  // where it starts
    int ink = 0, border = 0;
    core::Rect clip;
    core::Cutout area;  // what it filled on the scratch page
    // The part of the area the drawing had not covered before: where the screen has the
    // border colour under it, the fill stops otherwise.
    core::Cutout open;
    // For a fill of sixteen pixels a row at most whose ink is its border colour, that stops at
    // the border colour the screen has under it but fills what it reaches as kept: each row of
    // the area's box, its pixels in the low sixteen bits and its open ones in the high
    // sixteen (else none).
    std::vector<uint32_t> rows;
  };
  Kind kind = Kind::Seen;
  std::vector<core::Cutout> strokes;  // before each fill, and after the last
  std::vector<Fill> fills;
  core::Cutout image;  // everything, to put at once when every fill fits
  // The pen as the drawing leaves it.
  int pen_x = 0, pen_y = 0, pen_colour = 0;
  bool turned_pen = false;  // the drawing turned the pen: its memo of the turn
  int turned_angle = 0;
  double turn_cos = 1, turn_sin = 0;

  // Draws the kept drawing at (x, y), pixel for pixel as the symbol's drawing there would.
  void Put(core::Raster& screen, Pen& pen, int x, int y) const;
};

// What a symbol is drawn with, bar the course: the fixed part of its key.
inline uint64_t SpriteKey(char table, char sym, bool two_characters, int colour,
                          const core::Raster& screen) {
  return uint64_t{static_cast<uint8_t>(table)} | uint64_t{static_cast<uint8_t>(sym)} << 8 |
         uint64_t{two_characters} << 16 | uint64_t{screen.Height() == 200} << 17 |
         uint64_t{screen.Colours() == 2} << 18 | uint64_t{static_cast<uint32_t>(colour)} << 32;
}

class SpriteCache {
 public:
  // The key's turn field, and its value for a drawing that is the same at every course.
  static constexpr int kTurnShift = 19;
  static constexpr uint64_t kAnyTurn = 511;
  static uint64_t WithTurn(uint64_t key, uint64_t turn) { return key | turn << kTurnShift; }

  // Kept drawings and markers; all are dropped when this many are held, or when their pixels
  // would take more bytes than this (a damaged glyph file may scribble over all the reach).
  static constexpr size_t kCapacity = 1024;
  static constexpr size_t kMaxBytes = 8 << 20;

  enum class Step { Put, Record, Direct };
  // What to do for a symbol of this key at this turn (0..360): put the sprite it gives (when
  // Kept), draw the symbol on the scratch page to keep it, or draw it directly.
  Step Look(uint64_t key, int turn, const Sprite*& sprite);
  // The kept drawing of this key and turn when one was put lately, else null (and Look
  // tells what to do): the common case, without the map's hashing.
  const Sprite* KeptLately(uint64_t key, int turn) const {
    const uint64_t exact = WithTurn(key, static_cast<uint64_t>(turn));
    const Recent* set = RecentSet(exact);
    const Sprite* sprite = set[0].key == exact   ? set[0].sprite
                           : set[1].key == exact ? set[1].sprite
                                                 : nullptr;
    return sprite && sprite->kind == Sprite::Kind::Kept ? sprite : nullptr;
  }

  // Draws a symbol on the scratch page through draw(scratch, x, y, watch), which tells whether
  // the drawing used the turn, once and then once again for each of its fills; keeps the
  // result under key and turn and returns it. The pen is left as a drawing leaves it,
  // relative to the scratch page's point.
  template <typename Draw>
  const Sprite& Record(const core::Raster& screen, Pen& pen, uint64_t key, int turn, Draw& draw) {
    return Record(screen, pen, key, turn, &draw,
                  [](void* f, core::Raster& scratch, int x, int y, FillWatch& watch) {
                    return (*static_cast<Draw*>(f))(scratch, x, y, watch);
                  });
  }
  using DrawCall = bool (*)(void* draw, core::Raster& scratch, int x, int y, FillWatch& watch);
  const Sprite& Record(const core::Raster& screen, Pen& pen, uint64_t key, int turn, void* draw,
                       DrawCall call);

  void Clear();
  size_t Size() const { return sprites_.size(); }
  size_t Bytes() const { return bytes_; }
  // Off, every symbol is drawn directly (to compare with).
  bool enabled = true;

 private:
  Sprite& Slot(uint64_t key);
  Step LookUp(uint64_t key, int turn, const Sprite*& sprite);

  std::unordered_map<uint64_t, Sprite> sprites_;
  size_t bytes_ = 0;
  core::Raster scratch_;  // where symbols are drawn to be kept; holds nothing in between
  // The sprites last put, by key and turn, found without the map's hashing; two to a set, so
  // two symbols of one set drawn by turns do not push each other out.
  struct Recent {
    uint64_t key = ~uint64_t{0};
    const Sprite* sprite = nullptr;
  };
  std::array<Recent, 128> recent_{};
  static size_t SetAt(uint64_t exact) { return (exact * 0x9E3779B97F4A7C15ULL) >> 58 << 1; }
  Recent* RecentSet(uint64_t exact) { return &recent_[SetAt(exact)]; }
  const Recent* RecentSet(uint64_t exact) const { return &recent_[SetAt(exact)]; }
};

}  // namespace display
