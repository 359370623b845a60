#include "decode/telemetry.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"

namespace decode {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;
using core::RTrim;

namespace {

constexpr int kColumns = 13;  // five analog channels, then eight bits
constexpr int kChannels = 5;
constexpr int kBits = 8;
// One digit for each column, its width without the gap. The widths add up to 51, and with 13 gaps
// and a start at column 17 the table ends at column 80.
constexpr char kWidths[] = "7655454333222";

// The meaning of the telemetry channels, pooled from every station's definition messages.
struct Definitions {
  std::string names = "Battery,DIGI>1,Temp ,Rate ,AD-4,Bit 1,Bit2,Bit,Bit,Bit,X ,Y ,Z ";
  std::string units = ".1volts,SSID=0,Deg F,Pot  ,unit,     ,    ,   ,   ,   ,  ,  ,  ";
  std::string equations = "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0";
  std::string bits = "11111111,the VORN Mic-Encoder";

  // keyword: the four characters where a message text begins; text: what follows the
  // keyword and its separator.
  void Take(const std::string& keyword, const std::string& text) {
    // Each message replaces a whole definition, so the last one taken counts. Text with another
    // keyword changes nothing.
    if (keyword == "PARM") names = text;
    if (keyword == "UNIT") units = text;
    if (keyword == "EQNS") equations = text;
    if (keyword == "BITS") bits = text;
  }
};

// The comma-separated fields of a definition. The last field repeats when the text has too
// few; a message number near the end is no part of the text.
std::vector<std::string> Fields(std::string text, int count) {
  const int n = static_cast<int>(text.size());
  int brace = InStr(text, '{', std::max(1, n - 6));
  if (brace > 0) text = Left(text, brace - 1);
  std::vector<std::string> fields;
  int position = 1;
  for (int i = 0; i < count; ++i) {
    int comma = InStr(text, ',', position);
    if (comma > 0) {
      fields.push_back(Mid(text, position, comma - position));
      position = comma + 1;
    } else {
      fields.push_back(Mid(text, position));
    }
  }
  return fields;
}

}  // namespace

void TelemetryPage(Program& p, int full) {
  auto& s = p.core;
  auto& c = p.config;
  Definitions defs;
  if (full == 1) core::ShowPage(p, "TLM", 5, 14);
  for (int i = 1;
       i <= core::kMessageCapacity && i < static_cast<int>(p.stations.TrafficLines.size()); ++i) {
    const std::string& entry = p.stations.TrafficLines[static_cast<size_t>(i)];
    defs.Take(Mid(entry, 13, 4), RTrim(Mid(entry, 18)));
  }
  for (int i = 1; i <= c.OutCount; ++i) {
    const std::string& line = c.OutLines[static_cast<size_t>(i)];
    // Outgoing lines hold the keyword one column further right than traffic lines do.
    defs.Take(Mid(line, 14, 4), RTrim(Mid(line, 19)));
  }
  std::string& bits = defs.bits;
  // This text does not pass through Fields, so a brace and one-character message number are
  // removed here, before they reach the title.
  if (bits.size() >= 2 && bits[bits.size() - 2] == '{') bits.resize(bits.size() - 2);

  core::Locate(p, 2, 3);
  // The first eight characters are the bit senses and the ninth is the comma; the title starts at
  // 10.
  core::Print(p, Left(" VORN TELEMETRY FOR " + Mid(bits, 10), 77));

  const auto names = Fields(defs.names, kColumns);
  const auto units = Fields(defs.units, kColumns);
  const auto equations = Fields(defs.equations, 3 * kChannels);
  auto width = [](int column) { return kWidths[column] - '0'; };

  core::Locate(p, 4, 1);
  core::Print(p, "CALL   SER TIME ");
  core::Locate(p, 6, 1);
  core::Print(p, "------ --- ----");
  int col = 17;
  for (int j = 0; j < kColumns; ++j) {
    const int w = width(j);
    core::Locate(p, 4, col);
    core::Print(p, PadTo(names[static_cast<size_t>(j)], w + 1));
    core::Locate(p, 5, col);
    core::Print(p, PadTo(units[static_cast<size_t>(j)], w + 1));
    core::Locate(p, 6, col);
    core::Print(p, Left("--------", w));
    col += w + 1;
  }

  int row = 7;
  // With 25 rows this allows 16 readings, on rows 7 to 22.
  const int most = s.ScreenRows - 9;
  for (int i = s.StatusCount; i >= 1 && row - 7 < most; --i) {
    const std::string& line = s.StatusLines[static_cast<size_t>(i)];
    if (Mid(line, 18, 2) != "T#" || Mid(line, 23, 1) != ",") continue;
    std::string text = Left(line, 6) + " " + Mid(line, 20, 3) + " " + Mid(line, 13, 4);
    for (int n = 1; n <= kChannels; ++n) {
      // Channels are three digits and a comma apart: channel 1 starts at column 24 and channel 5
      // at 40. The bits follow from 44.
      const double v = core::Val(Mid(line, 20 + 4 * n, 3));
      const size_t e = static_cast<size_t>(3 * (n - 1));
      // The three coefficients are for the square, the factor and the offset: "0,2,5" turns 100
      // into 205, and the default "0,1,0" leaves it unchanged.
      const double value = core::Val(equations[e]) * v * v + core::Val(equations[e + 1]) * v +
                           core::Val(equations[e + 2]);
      text += PadTo(" " + core::NumberText(value), width(n - 1) + 1);
    }
    // Analog values carry a leading blank and bits don't; this blank puts the first bit under its
    // heading at column 49.
    text += " ";
    for (int k = 1; k <= kBits; ++k) {
      // A bit counts as on when it equals its sense digit, so a 0 with sense 0 shows the unit.
      const bool on = core::Val(Mid(line, 43 + k, 1)) == core::Val(Mid(bits, k, 1));
      const int column = kChannels + k - 1;
      text += PadTo(on ? units[static_cast<size_t>(column)] : "...    ", width(column) + 1);
    }
    core::Locate(p, row, 1);
    // Padding to the full width wipes the old row when the page is rewritten in place.
    core::Print(p, PadTo(text, 80));
    ++row;
  }
}

}  // namespace decode
