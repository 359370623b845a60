#include "display/symbols.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/console.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/canvas.h"
#include "display/sprites.h"

namespace display {

namespace {

constexpr std::string_view kGlyphFile = "SYSTEM\\CHARS.SYS";
constexpr std::string_view kNamesFile = "system\\Symbols.145";
// A glyph line longer than this is damage, not a drawing.
constexpr size_t kMaxGlyphLength = 400;
constexpr int kMaxChoices = 6;
// Every glyph lies within this many pixels of its point, so a point farther off the page
// draws nothing (and no offset a glyph adds to it can overflow). Area shapes reach as far as
// their corners; their points are kept within kAreaFar, where no sum of theirs overflows.
constexpr int kGlyphReach = 64;
constexpr int kAreaFar = 1 << 28;

bool In(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

std::string ColourText(int colour) { return "c" + std::to_string(colour); }

}  // namespace

// The result indexes OverlayGlyphs, so its highest value, 36 for "Z", must stay below
// kOverlayGlyphs. "A" is 65 - 54 = 11, which leaves 10 free for "0".
int OverlayValue(char table) {
  if (table >= 'A' && table <= 'Z') return table - 54;
  if (table >= '1' && table <= '9') return table - '0';
  if (table == '0') return 10;
  if (table == '\\') return 0;
  return -1;
}

core::FileStatus LoadOverlayGlyphs(Program& p) {
  auto& d = p.display;
  d.OverlayGlyphsLoaded = true;
  // Kept symbols hold the old overlay characters.
  d.sprites.Clear();
  std::vector<std::string> lines;
  auto status = p.platform.Disk().ReadLines(kGlyphFile, lines);
  if (status != core::FileStatus::Ok) return status;
  for (size_t k = 0; k < d.OverlayGlyphs.size(); ++k)
    d.OverlayGlyphs[k] = k < lines.size() ? core::Left(lines[k], kMaxGlyphLength) : std::string();
  return status;
}

bool LoadSymbolNames(Program& p) {
  auto& d = p.display;
  p.core.WhereAmI = "Cant find SYSTEM\\SYMBOLS.145";
  std::vector<std::string> lines;
  auto status = p.platform.Disk().ReadLines(kNamesFile, lines);
  if (!core::FileOk(p, status, std::string(kNamesFile))) return false;
  // Reset only after a good read, so a failed load keeps the earlier count. Names start at entry
  // 1, and the limit is tested before the increment, so the last index is 145.
  d.SymbolNameCount = 0;
  for (const auto& line : lines) {
    if (d.SymbolNameCount >= kSymbolNames) break;
    if (core::Trim(line).empty()) continue;
    d.SymbolNames[static_cast<size_t>(++d.SymbolNameCount)] = core::Left(line, 80);
  }
  // Also the mark by which PickSymbol knows the names are loaded. A search can find it as "None",
  // since the two code characters are skipped.
  d.SymbolNames[0] = "//None";
  return true;
}

namespace {

// The turn a course gives the vehicle glyphs, in whole degrees clockwise; a course out of
// range (it comes from a received packet) leaves the symbol upright.
int TurnOf(double course) {
  if (!(course > -1 && course < 361)) return 0;
  int turn = -static_cast<int>(course);
  return turn > 0 || turn < -360 ? 0 : turn;
}

// Draws the symbol table/sym (code as given, for the comparisons of whole codes) with its point
// at (x, y); tells whether the drawing used the turn.
bool DrawGlyphs(core::Raster& screen, Pen& pen,
                const std::array<std::string, kOverlayGlyphs>& glyphs, std::string_view symbol,
                char table, char sym, int turn, int x, int y, int colour, int x2, int y2,
                FillWatch* watch) {
  const bool greyed = colour == 8;
  Canvas c{screen, pen, glyphs};
  c.watch = watch;
  c.x = x, c.y = y, c.x2 = x2, c.y2 = y2;
  c.colour = colour;
  c.greyed = greyed;
  c.col = greyed ? "c8" : ColourText(colour);
  c.hc1 = greyed ? "c8" : "c12";
  c.hc2 = greyed ? "c8" : colour == 14 ? "c14" : "c15";
  c.hc3 = greyed ? "c8" : "c14";
  c.rot = "TA" + std::to_string(turn);

  // The primary digits and a few letters are overlay shapes with their own character inside.
  if (table == '/' && In(sym, "0123456789BDFIJ")) {
    table = sym;
    sym = std::isdigit(static_cast<unsigned char>(sym)) ? '0' : 'A';
  }
  int overlay = OverlayValue(table);
  if (symbol == "/&") overlay = 17;

  // A rotated glyph of an earlier symbol must not turn this one.
  pen.angle = 0;
  pen.forced = greyed ? 8 : -1;
  c.At(x, y);
  pen.colour = colour & 15;

  std::string prefix;
  if (overlay != -1 && DrawOverlayShape(c, sym, prefix)) {
    c.S("TA0");
    c.FillFrom(x, y - 1, colour, colour);
    if (c.TwoColour()) prefix = "c0b";
    c.At(x + 1, y);
    c.Glyph(overlay, prefix);
  } else {
    if (HasBackgroundBox(table, sym)) {
      c.S("c1bd5l7u10r14d10l7bu5");
      c.Fill(1);
    }
    if (IsWeatherGlyph(table, sym)) {
      DrawWeatherGlyph(c, sym);
    } else {
      DrawPrimaryGlyph(c, table, sym);
    }
    DrawDecorations(c, table, sym);
  }
  if (sym == 'W') c.Circle(9, colour);
  pen.angle = 0;
  pen.forced = -1;
  return c.turned;
}

}  // namespace

namespace {

[[gnu::noinline]] void DrawAnyway(Program& p, std::string_view code, double course, int x, int y,
                                  int colour, int x2, int y2) {
  auto& d = p.display;
  if (!d.OverlayGlyphsLoaded) LoadOverlayGlyphs(p);
  std::string_view symbol = code;
  if (symbol.empty() || symbol == "/T") symbol = "/V";
  const char table = symbol[0];
  const char sym = symbol.size() > 1 ? symbol[1] : ' ';
  auto& screen = p.platform.Screen();
  const bool area = table == '\\' && sym == 'l';
  if (area) {
    for (int* v : {&x, &y, &x2, &y2}) *v = std::clamp(*v, -kAreaFar, kAreaFar);
  } else if (x < -kGlyphReach || x >= screen.Width() + kGlyphReach || y < -kGlyphReach ||
             y >= screen.Height() + kGlyphReach) {
    return;
  }
  const int turn = TurnOf(course);
  auto draw = [&](core::Raster& target, int at_x, int at_y, FillWatch* watch) {
    return DrawGlyphs(target, d.pen, d.OverlayGlyphs, symbol, table, sym, turn, at_x, at_y, colour,
                      x2, y2, watch);
  };

  // A symbol met before is put from its kept drawing; area shapes, as large as their corners
  // make them, are always drawn.
  if (!area && d.sprites.enabled) {
    const uint64_t key = SpriteKey(table, sym, symbol.size() == 2, colour, screen);
    const Sprite* sprite = nullptr;
    switch (d.sprites.Look(key, -turn, sprite)) {
      case SpriteCache::Step::Put: break;
      case SpriteCache::Step::Record: {
        auto record = [&](core::Raster& scratch, int sx, int sy, FillWatch& watch) {
          return draw(scratch, sx, sy, &watch);
        };
        sprite = &d.sprites.Record(screen, d.pen, key, -turn, record);
        break;
      }
      case SpriteCache::Step::Direct: sprite = nullptr; break;
    }
    if (sprite && sprite->kind == Sprite::Kind::Kept) {
      sprite->Put(screen, d.pen, x, y);
      return;
    }
  }
  draw(screen, x, y, nullptr);
}

}  // namespace

void DrawSymbol(Program& p, std::string_view code, double course, int x, int y, int colour, int x2,
                int y2) {
  // Most symbols are of two characters, within reach of the page, and put lately from their
  // kept drawing: that case first, the rest as DrawAnyway takes it.
  auto& d = p.display;
  auto& screen = p.platform.Screen();
  if (code.size() == 2 && d.OverlayGlyphsLoaded && d.sprites.enabled && code != "/T" &&
      code != "\\l" && x >= -kGlyphReach && x < screen.Width() + kGlyphReach && y >= -kGlyphReach &&
      y < screen.Height() + kGlyphReach) {
    const uint64_t key = SpriteKey(code[0], code[1], true, colour, screen);
    if (const Sprite* sprite = d.sprites.KeptLately(key, -TurnOf(course))) {
      sprite->Put(screen, d.pen, x, y);
      return;
    }
  }
  DrawAnyway(p, code, course, x, y, colour, x2, y2);
}

std::string PickSymbol(Program& p) {
  auto& d = p.display;
  if (d.SymbolNames[0] != "//None") {
    core::ShowStatusLine(p, "Loading SYM table...", 13);
    if (!LoadSymbolNames(p)) return {};
  }
  auto name_of = [&](int i) { return core::Mid(d.SymbolNames[static_cast<size_t>(i)], 3); };

  // More than six names under one letter are narrowed by the letters that follow; a letter
  // that matches nothing starts a new search.
  std::string prefix;
  std::string key;
  for (;;) {
    // A key left by the previous pass is used without asking again.
    if (key.empty()) {
      core::AskKey(p, key, "Enter first letter of Symbol name until found.  Then select choice");
      if (key.empty()) return {};
    }
    std::string wanted = core::UCase(prefix + key);
    std::vector<int> matches;
    auto collect = [&] {
      matches.clear();
      for (int i = 0; i <= d.SymbolNameCount; ++i)
        if (core::Left(core::UCase(name_of(i)), static_cast<int>(wanted.size())) == wanted)
          matches.push_back(i);
    };
    collect();
    // With "C" typed and then "A", "CA" is searched first; if no name fits, "A" is tried alone.
    if (matches.empty() && !prefix.empty()) {
      wanted = core::UCase(key);
      collect();
    }
    key.clear();
    if (matches.empty()) {
      prefix.clear();
      continue;
    }
    prefix = wanted;
    // The prefix is kept and the key is empty, so the next pass asks for one more letter.
    if (static_cast<int>(matches.size()) > kMaxChoices) continue;
    std::string list = "Select:";
    for (size_t n = 0; n < matches.size(); ++n)
      list += core::NumberText(static_cast<double>(n + 1)) + "." + name_of(matches[n]) + " ";
    std::string answer;
    core::AskKey(p, answer, list);
    if (answer.empty()) return {};
    int number = static_cast<int>(core::Val(answer));
    if (std::isdigit(static_cast<unsigned char>(answer[0])) && number >= 1 &&
        number <= static_cast<int>(matches.size())) {
      std::string entry =
          d.SymbolNames[static_cast<size_t>(matches[static_cast<size_t>(number - 1)])];
      // Padding makes code[1] readable even when the line in the names file has one character.
      std::string code = core::PadTo(core::Left(entry, 2), 2);
      if (code[0] == '\\' && In(code[1], "#&0>A^acinsuv_W")) {
        std::string overlay;
        double unused = 0;
        std::string question = "Enter AlphaNumeric overlay character";
        core::PromptInput(p, overlay, unused, question);
        // Only values above 0 replace the table; "\" (0) and characters without a value (-1) leave
        // it as it was.
        if (!overlay.empty() && OverlayValue(overlay[0]) > 0) code[0] = overlay[0];
      }
      return code;
    }
    // Any other key is the next letter of the search.
    prefix.clear();
    key = answer;
  }
}

std::string SymbolFromCall(Program& p, std::string_view call, std::string_view destination,
                           int slot) {
  if (slot == 0) {
    const auto& own = p.core.Stations[0];
    return core::PadTo(core::Mid(own, core::rec::kSymTable, 1), 1) +
           core::PadTo(core::Mid(own, core::rec::kSymCode, 1), 1);
  }
  // The default when neither the SSID nor the destination gives a symbol. SSID 9 picks the ninth
  // character of the list, giving "/>"; a suffix that is not a number from 1 to 15 changes
  // nothing.
  std::string symbol = "/0";
  int dash = core::InStr(call, "-");
  if (dash > 0) {
    std::string ssid = core::Mid(call, dash + 1);
    int n = static_cast<int>(core::Val(ssid));
    if (!ssid.empty() && std::isdigit(static_cast<unsigned char>(ssid[0])) && n >= 1 && n <= 15)
      symbol = "/" + core::Mid("aUfbYX's><OjRkv", n, 1);
  }
  std::string dest = core::PadTo(destination, 6);
  std::string head = core::Left(dest, 3);
  if ((head == "GPS" || head == "SYM" || head == "SPC") && dest[3] != ' ') {
    // Each letter is followed by the offset added to the next destination character. Letters up to
    // position 26 mean table "/", later ones "\". "GPSMV" gives 86 - 24 = 62, so "/>"; "GPSNV"
    // gives "\>", and "GPSNV9" gives "9>".
    constexpr std::string_view kTable = "B-33,P00,M-24,H08,L32,J74,O-33,A00,N-24,D08,S32,Q74,C00";
    char letter = dest[3];
    // Only capitals are looked up, since a digit, comma or minus would match inside the offsets.
    int at = std::isupper(static_cast<unsigned char>(letter))
                 ? core::InStr(kTable, std::string(1, letter))
                 : 0;
    // 53 is the position of "C", which is followed by a two-digit number instead of a character:
    // "GPSC30" gives 30 + 32 = 62, so "/>".
    if (at == 53) {
      int code = static_cast<int>(core::Val(core::Mid(dest, 5, 2))) + 32;
      if (code >= 33 && code <= 126) symbol = "/" + std::string(1, static_cast<char>(code));
    } else if (at > 0) {
      char table = at <= 26 ? '/' : '\\';
      if (dest[5] != ' ') table = dest[5];
      int code = static_cast<unsigned char>(dest[4]) +
                 static_cast<int>(core::Val(core::Mid(kTable, at + 1, 3)));
      if (code >= 33 && code <= 126) symbol = std::string(1, table) + static_cast<char>(code);
    }
  }
  return symbol;
}

void SymbolChart(Program& p) {
  auto& s = p.core;
  core::ClearScreen(p);
  s.CurPage = "SYMB";
  const double vscale = s.VScale;
  int cell_x = 0;
  double cell_y = 0;
  for (int ch = 32; ch <= 125; ++ch) {
    char sym = static_cast<char>(ch);
    int y = static_cast<int>(14 * vscale + 8 + cell_y);
    // These are the colours of the left and right symbol, not positions.
    int left = 15, right = 15;
    if (sym == '_' || sym == 'W') left = right = 9;
    if (sym == '_') right = 10;
    if (sym == 'l') left = right = 14;
    // Symbols that accept an overlay are shown with a sample "3" in place of "\".
    char alt = In(sym, "#&>0Aacnsuv^_W") ? '3' : '\\';
    DrawSymbol(p, std::string("/") + sym, 0, 21 + cell_x, y, left);
    int rx = 41 + cell_x;
    // The last two arguments give the area shape a second corner, 8 pixels right and down.
    DrawSymbol(p, std::string(1, alt) + sym, 0, rx, y, right, rx + 8, y + 8);
    core::Colour(p, 15);
    core::Locate(p, y / s.RowHeight + 1, cell_x / 8 + 1);
    core::Print(p, std::string(1, sym));
    cell_x += 72;
    // Cells start at 0, 72 and so on up to 576, so a row holds nine symbols.
    if (cell_x > 590) {
      cell_x = 0;
      cell_y += 28 * vscale;
    }
  }
  core::Locate(p, s.ScreenRows - 1, 37);
  core::Print(p, "Table [/] for left one, Table [\\] for right");
}

}  // namespace display
