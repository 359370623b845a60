/*
 * Reads METAR, SPECI and TAF text and writes the weather into stations already in the table.
 * ImportMetar asks for the file and reports the totals, while ImportMetarLines does the work on
 * any list of lines. Each report is matched to a station by identifier, then its time stamp and
 * comment are replaced, the station is redrawn and its heard line is updated. Fields are found by
 * column, so the line must keep its spacing from start to end.
 */
#include "devices/metar.h"

#include <cmath>

#include "core/errors.h"
#include "core/files.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"
#include "display/plot.h"

namespace devices {

namespace {

using core::Left;
using core::Mid;
using decode::IsDigit;

constexpr double kMphPerKnot = 1.151;

std::string Printable(const std::string& text) {
  std::string out;
  // Control characters become blanks and are not removed, so later columns stay put. The cast
  // keeps bytes above 127 from counting as negative.
  for (char c : text) out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  return out;
}

bool Digits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// The wind text "ddd/sss" (mph) of the group that ends in "KT" at column k. A gust group
// (dddssGggKT) is read for its sustained speed, not its gust.
std::string WindText(const std::string& line, int k) {
  // Walks back to the blank before the group. For "18012G20KT" the group is "18012G20" and the
  // sustained part "18012"; 12 knots are 13.8 mph, cut to give "180/013".
  int start = k;
  while (start > 1 && decode::CharAt(line, start - 1) != ' ') --start;
  std::string group = Mid(line, start, k - start);
  std::string direction = Mid(line, k - 5, 3);
  double knots = core::Val(Mid(line, k - 2, 3));
  int gust = core::InStr(group, "G");
  std::string sustained = gust > 0 ? Left(group, gust - 1) : group;
  // Accepts three digits or "VRB" followed by digits only; with another shape the values read from
  // fixed columns before "KT" stand.
  if (sustained.size() >= 5 && (Digits(Left(sustained, 3)) || Left(sustained, 3) == "VRB") &&
      Digits(Mid(sustained, 4))) {
    direction = Left(sustained, 3);
    knots = core::Val(Mid(sustained, 4));
  }
  return direction + "/" + core::FixedNumber(std::floor(knots * kMphPerKnot), 3);
}

// A report line of a collective: a four-letter identifier, a blank, then the day and time.
bool StationLine(const std::string& line) {
  for (int i = 1; i <= 4; ++i) {
    char c = decode::CharAt(line, i);
    if (!((c >= 'A' && c <= 'Z') || IsDigit(c))) return false;
  }
  return decode::CharAt(line, 5) == ' ' && Digits(Mid(line, 6, 6));
}

}  // namespace

std::string MetarTemp(const std::string& line, int column) {
  // Three columns hold "M05", or a two-digit value with a blank or slash beside it, which Val
  // passes over.
  std::string field = Mid(line, column, 3);
  bool minus = Left(field, 1) == "M";
  double n = minus ? core::Val(Mid(field, 2, 2)) : core::Val(field);
  // The sign is applied after the cut, so both signs round towards zero: "M03" gives 5.4, then 5,
  // then -5, and the result is 27 F.
  double v = std::floor(n * 9 / 5);
  if (minus) v = -v;
  return core::FixedNumber(v + 32, 3);
}

MetarCounts ImportMetarLines(Program& p, const std::vector<std::string>& lines) {
  auto& s = p.core;
  MetarCounts counts;
  int first_site = 0;
  // The search below starts at the first station with symbol "W"; later slots are matched whatever
  // their symbol. With no such station it starts at slot 0.
  for (int i = 1; i <= s.StationCount; ++i)
    if (Mid(s.Stations[static_cast<size_t>(i)], core::rec::kSymCode, 1) == "W") {
      first_site = i;
      break;
    }
  // A collective bulletin names the kind once, on a line of its own, and lists bare station
  // lines under it; each is read as if it carried the kind itself.
  std::string heading;
  for (const auto& raw : lines) {
    std::string line = Printable(raw);
    std::string bare = core::RTrim(line);
    if (bare == "METAR" || bare == "SPECI" || bare == "TAF" || bare == "TAF AMD") {
      heading = Left(bare, 3) == "TAF" ? "TAF " : bare + " ";
      continue;
    }
    if (!heading.empty()) {
      if (StationLine(line)) {
        line = heading + line;
      } else if (Left(line, 1) != " ") {
        // A line that starts with a blank continues the report above and keeps the heading. Other
        // text, or an empty line, ends the collective.
        heading.clear();
      }
    }
    int c = 0;
    // The column skips the first letter of the identifier: "METAR KBWI 231151Z" gives "BWI " with
    // its blank, which matches a station named BWI. The day and time then start four columns on.
    if (Left(line, 5) == "METAR" || Left(line, 5) == "SPECI") c = 8;
    if (Left(line, 4) == "TAF ") c = 6;
    if (c == 0) continue;
    // Removing "AMD " puts the identifier of an amended forecast back in its usual column.
    if (Mid(line, 4, 5) == " AMD ") line = Left(line, 4) + Mid(line, 9);
    std::string id = Mid(line, c, 4);
    if (id.size() < 4) continue;
    for (int slot = first_site; slot <= s.StationCount; ++slot) {
      auto& record = s.Stations[static_cast<size_t>(slot)];
      if (id != Left(record, 4)) continue;
      if (c == 6) {
        counts.tafs += 1;
      } else {
        counts.metars += 1;
      }
      core::SetMid(record, core::rec::kStamp, core::PadTo(Mid(line, c + 4, 7), 7));
      int k = core::InStr(line, "KT", 25);
      // Only a "KT" starting in columns 25 to 30 is taken as the wind of the report.
      std::string wind = k > 0 && k < 31 ? WindText(line, k) : "no wind";
      int slash = core::InStr(line, "/", 31);
      std::string temperature = slash > 0 && slash < 51 ? "t" + MetarTemp(line, slash - 3) + "d" +
                                                              MetarTemp(line, slash + 1)
                                                        : "t...d...";
      std::string pressure;
      int slp = core::InStr(line, " SLP", 50);
      // The report gives the last three digits of the pressure in tenths of a millibar. "SLP132"
      // is 1013.2 and becomes "b0132"; "SLP982" is 998.2 and becomes "b9982".
      if (slp > 0)
        pressure = (decode::CharAt(line, slp + 4) > '5' ? "b9" : "b0") + Mid(line, slp + 4, 3);
      core::SetMid(
          record, core::rec::kComment,
          core::PadTo(wind + temperature + pressure + "/" + Left(line, 5), core::rec::kCommentLen));
      display::DrawStation(p, slot, display::kNormalColour);
      std::string call = Left(record, 9);
      core::FindHeard(p, call);
      // A station not yet in the heard list is added, and the index is checked again before it is
      // used.
      if (s.CurHeard < 0) core::AddHeard(p, call);
      if (s.CurHeard >= 0) {
        auto& heard = s.Heard[static_cast<size_t>(s.CurHeard)];
        // The line is padded first so that columns 18 to 79 exist when the report text is laid
        // over them.
        heard = core::PadTo(heard, core::kRecordWidth);
        core::SetMid(heard, 18, core::PadTo(Mid(line, k + 3, 62), 62));
      }
      // Only the first matching station takes the report, so each line is counted once at most.
      break;
    }
  }
  return counts;
}

void ImportMetar(Program& p) {
  auto& d = p.devices;
  std::string answer;
  double number = 0;
  std::string prompt = "Enter filename for METAR text if other than METAR.TXT";
  core::PromptInput(p, answer, number, prompt);
  // An empty answer keeps the file name from before, and a new one is remembered for the next
  // import.
  if (!answer.empty()) d.MetarFile = core::Trim(answer);
  std::vector<std::string> lines;
  if (!core::FileOk(p, p.platform.Disk().ReadLines(d.MetarFile, lines), d.MetarFile)) return;
  auto counts = ImportMetarLines(p, lines);
  core::ShowHelpLine(p,
                     "Updated" + core::NumberText(counts.metars + counts.tafs) +
                         " stations on P-List with" + core::NumberText(counts.metars) +
                         " METARs and" + core::NumberText(counts.tafs) + " TAFs.",
                     0);
}

}  // namespace devices
