/*
 * Turns the text of a map file into the 1-based tables of a MapSlot, and a MapSource back into
 * such text. ParseMap takes the header, lets its eighth line choose the format, and sends what it
 * decodes through one RecordSink, which owns the record count and the cap. Once an end marker is
 * met, the lines after it go to ReadLabels. WriteMapLines emits the same header order, markers and
 * point codes, so a change on one side needs its match on the other. Both sides rest on x 0
 * meaning pen-up.
 */
#include "maps/map_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/text.h"

namespace maps {

namespace {

// Anything a file says is kept well inside what a float and the drawing
// arithmetic can hold.
constexpr double kNumberLimit = 1e9;

// NaN has to go before the clamp, which would hand it through unchanged to the rounding in Int16.
double Finite(double v) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -kNumberLimit, kNumberLimit);
}

// Clamps before rounding so that the cast can't overflow: 40000 becomes 32767. Halves round away
// from zero, so -2.5 becomes -3.
std::int16_t Int16(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(Finite(v), -32768.0, 32767.0)));
}

// Value of the number at the start of `text` (after blanks), 0 when none.
double LeadingValue(std::string_view text) { return Finite(core::Val(text)); }

// The first resize only cuts and the second only pads, so the result has exactly kLabelWidth
// characters.
std::string PadLabel(std::string text) {
  if (text.size() > static_cast<std::size_t>(kLabelWidth)) text.resize(kLabelWidth);
  text.resize(kLabelWidth, ' ');
  return text;
}

// Shortest text of a number rounded to `decimals` places.
std::string Number(double v, int decimals) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // Zeros are stripped only behind a decimal point, so "100" keeps its own. 45.50000 becomes 45.5
  // and 45.00000 becomes 45.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative such as -0.000001 at 5 decimals prints as -0.00000, which the stripping leaves
  // as "-0".
  if (text == "-0") text = "0";
  return text;
}

// ListReader::Text ends a quoted field at the next double quote and knows no escape, so quotes
// inside the text become apostrophes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) out += (c == '"') ? '\'' : c;
  out += '"';
  return out;
}

// A point's x is never 0 in a file: 0 would make it a pen-up record.
int PointX(int x, int limit) {
  x = std::clamp(x, -32768, limit);
  return x == 0 ? 1 : x;
}

// Appends records to the slot's point tables. It holds references, so slot and report must outlive
// it, and the count reaches the slot only when ParseMap copies it at the end.
class RecordSink {
 public:
  RecordSink(MapSlot& slot, ParseReport& report) : slot_(slot), report_(report) {}

  void Add(int x, int y) {
    // A full table drops the record but doesn't stop the caller, which still has to find the end
    // marker to reach the labels.
    if (count_ >= kMaxPoints) {
      report_.points_cut = true;
      return;
    }
    // Counting before storing leaves index 0 unused and makes kMaxPoints the last index written,
    // which the arrays hold because they have one element more.
    ++count_;
    slot_.PointX[count_] = static_cast<std::int16_t>(x);
    slot_.PointY[count_] = static_cast<std::int16_t>(y);
  }
  void PenUp(double colour) { Add(0, Int16(colour)); }
  int count() const { return count_; }

 private:
  MapSlot& slot_;
  ParseReport& report_;
  int count_ = 0;
};

}  // namespace

// The match is exact, so an empty line, other capitals or a trailing blank all select Plain.
MapFormat FormatOf(std::string_view format_line) {
  if (format_line == "Compressed") return MapFormat::Compressed;
  if (format_line == "LineFormat") return MapFormat::LineFormat;
  return MapFormat::Plain;
}

std::string_view FormatLine(MapFormat format) {
  switch (format) {
    case MapFormat::Compressed: return "Compressed";
    case MapFormat::LineFormat: return "LineFormat";
    case MapFormat::Plain: break;
  }
  return "Plain";
}

Point3 DecodePoint3(std::string_view text, double aspect) {
  if (text.empty()) return {};
  // The index is held at the last character, so a code of one or two characters still decodes. The
  // unsigned cast keeps codes above 127 positive.
  auto code = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(text[std::min(i, text.size() - 1)]));
  };
  int a = code(0);
  int b = code(1);
  int c = code(text.size() - 1);
  int h = (c - 27) / 8;
  // Division truncates towards zero, so negative values need this step. For c = 20, -7 / 8 gives
  // 0, h drops to -1 and l becomes 1, which keeps l within 0..7.
  if (c - 27 < 0 && (c - 27) % 8 != 0) --h;  // integer part rounds down
  int l = c - 27 - 8 * h;
  Point3 p;
  // Codes 65, 66 and 35 give h = 1 and l = 0, hence x = 1040 + 1 - 432 = 609 and y = 528 + 0 - 216
  // = 312 before the aspect.
  p.x = 16 * a + h - 432;
  p.y = Int16((8 * b + l - 216) * aspect);
  return p;
}

// At these limits the first two codes reach exactly 127: (1615 + 432) / 16 and (807 + 216) / 8.
bool FitsPoint3(int x, int y) { return x >= 0 && x <= kMaxPoint3X && y >= 0 && y <= kMaxPoint3Y; }

// Inverse of DecodePoint3 at aspect 1: 609,312 gives 65, 66 and 35. No code is below 27, so a
// point can't contain a CR or LF that would split its line.
std::string EncodePoint3(int x, int y) {
  x = std::clamp(x, 0, kMaxPoint3X);
  y = std::clamp(y, 0, kMaxPoint3Y);
  // x = 16a + h - 432 with h in 0..15; y = 8b + l - 216 with l in 0..7.
  int a = (x + 432) / 16;
  int h = (x + 432) % 16;
  int b = (y + 216) / 8;
  int l = (y + 216) % 8;
  std::string text(3, ' ');
  text[0] = static_cast<char>(a);
  text[1] = static_cast<char>(b);
  // Runs from 27 to 154, so it can pass 127; the reader's unsigned cast recovers it.
  text[2] = static_cast<char>(27 + 8 * h + l);
  return text;
}

double NumberLineValue(std::string_view line) { return LeadingValue(line); }

// Takes one field and its comma off the front of rest_, so callers must ask for fields in file
// order.
std::string ListReader::Text() {
  std::size_t i = 0;
  while (i < rest_.size() && (rest_[i] == ' ' || rest_[i] == '\t')) ++i;
  rest_.remove_prefix(i);
  std::string text;
  if (!rest_.empty() && rest_.front() == '"') {
    std::size_t close = rest_.find('"', 1);
    // An unclosed quote takes the whole rest of the line.
    if (close == std::string_view::npos) close = rest_.size();
    text = std::string(rest_.substr(1, close - 1));
    rest_.remove_prefix(std::min(close + 1, rest_.size()));
    std::size_t comma = rest_.find(',');
    // Anything between the closing quote and the comma is discarded: "A,B" x,5 yields A,B and
    // leaves 5.
    rest_.remove_prefix(comma == std::string_view::npos ? rest_.size() : comma + 1);
    return text;
  }
  std::size_t comma = rest_.find(',');
  if (comma == std::string_view::npos) comma = rest_.size();
  text = std::string(rest_.substr(0, comma));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  // Without a comma, comma + 1 would lie past the end, and remove_prefix must not exceed the size.
  rest_.remove_prefix(std::min(comma + 1, rest_.size()));
  return text;
}

// Cuts the field out before converting it, so the conversion can't run into the next one. An
// exhausted list gives 0.
double ListReader::Number() {
  std::size_t comma = rest_.find(',');
  if (comma == std::string_view::npos) comma = rest_.size();
  double v = LeadingValue(rest_.substr(0, comma));
  rest_.remove_prefix(std::min(comma + 1, rest_.size()));
  return v;
}

// Returns true when lines were left over after the table filled. Entries beyond SlotLabelCount
// keep their former contents, so the count alone says which are valid.
bool ReadLabels(const std::vector<std::string>& lines, std::size_t first, MapSlot& slot) {
  int count = 0;
  bool cut = false;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (count >= kMaxLabels) {
      cut = true;
      break;
    }
    ++count;
    ListReader fields(lines[i]);
    slot.LabelText[count] = PadLabel(fields.Text());
    slot.LabelLat[count] = static_cast<float>(fields.Number());
    slot.LabelLon[count] = static_cast<float>(fields.Number());
    slot.LabelRange[count] = static_cast<float>(fields.Number());
  }
  slot.SlotLabelCount = count;
  return cut;
}

ParseReport ParseMap(const std::vector<std::string>& lines, double aspect, MapSlot& slot) {
  ParseReport report;
  // Lines past the end read as empty, so a short header gives zeros instead of an access out of
  // range.
  auto line = [&](std::size_t i) -> std::string_view {
    return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
  };
  slot.SlotLat = static_cast<float>(NumberLineValue(line(0)));
  slot.SlotLon = static_cast<float>(NumberLineValue(line(1)));
  slot.SlotScale = static_cast<float>(NumberLineValue(line(2)));
  report.format_line = std::string(line(7));
  slot.SlotPointCount = 0;
  slot.SlotLabelCount = 0;

  MapFormat format = FormatOf(report.format_line);
  RecordSink sink(slot, report);
  std::size_t i = 8;
  bool ended = false;
  while (i < lines.size() && !ended) {
    // i moves on at once, so line(i) below is the line after the current one, where Plain and
    // Compressed keep the colour.
    std::string_view text = lines[i++];
    switch (format) {
      case MapFormat::Plain: {
        ListReader fields(text);
        double x = fields.Number();
        double y = fields.Number();
        std::int16_t ix = Int16(x);
        // Tested after rounding, because the stored 0 is what marks a pen-up: an x of 0.4 counts
        // as one too.
        if (ix == 0) {
          sink.PenUp(NumberLineValue(line(i)));
          if (i < lines.size()) ++i;
          ended = Int16(y) == -1;
        } else {
          sink.Add(ix, Int16(y * aspect));
        }
        break;
      }
      case MapFormat::Compressed: {
        // Compared as whole lines. The markers are four and five characters long, so a
        // three-character point code can't be mistaken for one.
        if (text == " 0,0" || text == " 0,-1") {
          sink.PenUp(NumberLineValue(line(i)));
          if (i < lines.size()) ++i;
          ended = text == " 0,-1";
        } else if (!text.empty()) {
          Point3 p = DecodePoint3(text, aspect);
          sink.Add(std::clamp(p.x, -32768, 32767), p.y);
        }
        break;
      }
      case MapFormat::LineFormat: {
        std::size_t comma = text.find(',');
        std::string_view colour_text =
            text.substr(0, comma == std::string_view::npos ? text.size() : comma);
        double colour = LeadingValue(colour_text);
        // The end marker is stored as a pen-up record as well, which is why RecordCount starts at
        // 1.
        sink.PenUp(colour);
        if (Int16(colour) == -1) {
          ended = true;
          break;
        }
        // This break leaves the switch, not the loop: a line without a comma is a colour with no
        // points.
        if (comma == std::string_view::npos) break;
        std::string_view groups = text.substr(comma + 1);
        // The last group may be shorter than three characters; DecodePoint3 accepts that.
        for (std::size_t g = 0; g < groups.size(); g += 3) {
          Point3 p = DecodePoint3(groups.substr(g, 3), aspect);
          sink.Add(std::clamp(p.x, -32768, 32767), p.y);
        }
        break;
      }
    }
  }
  report.ended_early = !ended;
  slot.SlotPointCount = sink.count();
  // Without an end marker the loop has used up every line, so no labels remain and the count stays
  // 0.
  if (ended) report.labels_cut = ReadLabels(lines, i, slot);
  return report;
}

int RecordCount(const MapSource& source) {
  int count = 1;  // the end marker
  for (const MapPolyline& line : source.lines) count += 1 + static_cast<int>(line.points.size());
  return count;
}

// ParseMap finds header values by position and reads only the leading number, so the order is
// fixed and remarks must follow the value.
std::vector<std::string> WriteMapLines(const MapSource& source, MapFormat format) {
  std::vector<std::string> out;
  out.push_back(Number(source.lat, 5) + " Origin latitude (north-west corner) " + source.title);
  out.push_back(Number(source.lon, 5) + " Origin longitude, west positive");
  out.push_back(Number(source.scale, 3) + " Map units per degree");
  out.push_back(Number(source.south, 5) + " South edge latitude");
  out.push_back(Number(source.east, 5) + " East edge longitude");
  out.push_back(std::to_string(RecordCount(source)) + " Records");
  out.push_back(std::to_string(source.labels.size()) + " Labels");
  out.push_back(std::string(FormatLine(format)));

  auto colour_line = [](const MapPolyline& line) {
    return std::to_string(line.colour) + " " + (line.name.empty() ? "line" : line.name);
  };
  for (const MapPolyline& line : source.lines) {
    switch (format) {
      case MapFormat::Plain:
        out.push_back("0,0");
        out.push_back(colour_line(line));
        for (const Point3& p : line.points) {
          out.push_back(std::to_string(PointX(p.x, 32767)) + "," +
                        std::to_string(std::clamp(p.y, -32768, 32767)));
        }
        break;
      case MapFormat::Compressed:
        out.push_back(" 0,0");
        out.push_back(colour_line(line));
        for (const Point3& p : line.points)
          out.push_back(EncodePoint3(PointX(p.x, kMaxPoint3X), p.y));
        break;
      case MapFormat::LineFormat: {
        std::string text = std::to_string(line.colour) + ",";
        // Codes are joined without separators, as the reader steps through them three characters
        // at a time.
        for (const Point3& p : line.points) text += EncodePoint3(PointX(p.x, kMaxPoint3X), p.y);
        out.push_back(std::move(text));
        break;
      }
    }
  }
  switch (format) {
    case MapFormat::Plain:
      out.push_back("0,-1");
      out.push_back("0 end of drawing");
      break;
    case MapFormat::Compressed:
      out.push_back(" 0,-1");
      out.push_back("0 end of drawing");
      break;
    case MapFormat::LineFormat: out.push_back("-1,"); break;
  }
  for (const MapLabel& label : source.labels) {
    out.push_back(Quoted(label.text.substr(0, kLabelWidth)) + "," + Number(label.lat, 4) + "," +
                  Number(label.lon, 4) + "," + Number(label.range, 2));
  }
  return out;
}

}  // namespace maps
