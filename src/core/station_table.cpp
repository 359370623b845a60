#include "core/station_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"

namespace core {

namespace {

std::string Blank(int width) { return std::string(static_cast<size_t>(width), ' '); }

// Copies a fixed-width line over another of the same width. A full table shifts every line
// with each new station heard, so the common case is a copy of a known number of characters,
// which the compiler does in a few moves.
template <size_t kWidth>
void CopyLine(std::string& to, const std::string& from) {
  if (to.size() == kWidth && from.size() == kWidth) {
    std::memcpy(to.data(), from.data(), kWidth);
  } else {
    to = from;
  }
}

// Moves lines from+1..last+1 down by one.
template <size_t kWidth, class Lines>
void ShiftLines(Lines& lines, int from, int last) {
  for (int i = from; i <= last; ++i) CopyLine<kWidth>(lines[i], lines[i + 1]);
}

// A blank line of the width, reusing the line's storage: blanked in place when it already has
// the width, as table lines do.
// The width is known where it is asked, so the blanks are a few fixed moves.
template <int kWidth>
void BlankLine(std::string& line) {
  constexpr auto n = static_cast<size_t>(kWidth);
  if (line.size() == n) {
    std::memset(line.data(), ' ', n);
  } else {
    line.assign(n, ' ');
  }
}

// The 9-character call key of a call: cut or padded with blanks.
struct CallKey {
  explicit CallKey(std::string_view call) {
    std::memset(text, ' ', sizeof text);
    CopyShort(text, call.data(), std::min(call.size(), sizeof text));
    std::memcpy(&head, text, sizeof head);
  }
  char text[rec::kCallLen];
  uint64_t head;  // the first eight characters as one word
};

// True when the line begins with the 9-character call. The scans test every line of a full
// table, nearly all of them misses, so the first eight characters are compared before the
// length: a string's storage always holds at least fifteen characters (its own buffer, or an
// allocation longer than that), so the word is read inside it whatever the line's length,
// and a short line is turned down by the length test behind it.
bool HasCall(const std::string& line, const CallKey& key) {
  uint64_t a;
  std::memcpy(&a, line.data(), 8);
  return a == key.head && line.size() >= rec::kCallLen && line[8] == key.text[8];
}

void ShiftSlots(State& s, int slot, int last);

// Moves every per-slot entry above `slot` down by one, up to `last`.
void ShiftStationsDown(State& s, int slot, int last) {
  if (slot == 1 && last == kMaxStations - 1) {
    // The whole ring moves: the dropped slot becomes the blank top one.
    for (auto* lines : {&s.Stations, &s.StationPaths}) lines->RotateFirstToLast();
    s.StationHourly.RotateFirstToLast();
    s.StationNextTx.RotateFirstToLast();
    s.StationTxCount.RotateFirstToLast();
    s.StationLeg.RotateFirstToLast();
  } else {
    ShiftSlots(s, slot, last);
  }
  int top = last + 1;
  BlankLine<kRecordWidth>(s.Stations[top]);
  BlankLine<kPathWidth>(s.StationPaths[top]);
  BlankLine<kHourlyWidth>(s.StationHourly[top]);
  if (top <= kMaxStations)
    s.StationNextTx[top] = 0, s.StationTxCount[top] = 0, s.StationLeg[top] = 0;
}

void ShiftSlots(State& s, int slot, int last) {
  ShiftLines<kRecordWidth>(s.Stations, slot, last);
  ShiftLines<kPathWidth>(s.StationPaths, slot, last);
  ShiftLines<kHourlyWidth>(s.StationHourly, slot, last);
  int moved = std::min(last, kMaxStations - 1) - slot + 1;
  if (moved > 0) {
    auto shift = [&](auto& values) {
      for (int i = slot; i < slot + moved; ++i) values[i] = values[i + 1];
    };
    shift(s.StationNextTx);
    shift(s.StationTxCount);
    shift(s.StationLeg);
  }
}

void CopySlot(State& s, int from, int to) {
  s.Stations[to] = s.Stations[from];
  s.StationPaths[to] = s.StationPaths[from];
  s.StationHourly[to] = s.StationHourly[from];
  s.StationNextTx[to] = s.StationNextTx[from];
  s.StationTxCount[to] = s.StationTxCount[from];
  s.StationLeg[to] = s.StationLeg[from];
}

// A slot number held elsewhere follows its record when the slot is removed: it is dropped when
// it named the removed slot and moves down with the records above it.
void FollowRemoval(int& held, int removed) {
  if (held == removed) {
    held = -1;
  } else if (held > removed) {
    held -= 1;
  }
}

void RemoveSlot(State& s, int slot) {
  s.StationCount -= 1;
  ShiftStationsDown(s, slot, s.StationCount);
  FollowRemoval(s.HookedStation, slot);
  // The alarm would otherwise sound for, and clear the flag of, whatever moved into the slot.
  FollowRemoval(s.AlarmStation, slot);
  FollowRemoval(s.ShownAlarmStation, slot);
  // A fix waiting for its second sentence belongs to the removed station, not to its successor.
  FollowRemoval(s.GpsPendingSlot, slot);
  s.MapNeedsRedraw = true;
}

// Takes the next line of a list whose slots 1..count are in use, dropping slot 1 when full;
// the caller writes it in place.
template <class Lines>
std::string& AppendLine(Lines& lines, int& count) {
  if (count + 1 >= kMaxHeard) {
    // Lines 1..kMaxHeard-1 are a ring: the oldest becomes the place of the new one.
    lines.RotateFirstToLast();
    count = kMaxHeard - 1;
    return lines[count];
  }
  count += 1;
  return lines[count];
}

}  // namespace

void SizeTables(Program& p) {
  auto& s = p.core;
  for (auto& r : s.Stations) r = Blank(kRecordWidth);
  for (auto& r : s.StationPaths) r = Blank(kPathWidth);
  for (auto& r : s.StationHourly) r = Blank(kHourlyWidth);
  for (auto& r : s.Heard) r = Blank(kRecordWidth);
  for (auto& r : s.StatusLines) r = Blank(kRecordWidth);
  s.StationNextTx.fill(0);
  s.StationTxCount.fill(0);
  s.StationLeg.fill(0);
  s.CurRecord = s.NewRecord = Blank(kRecordWidth);
  s.StationCount = s.HeardCount = s.StatusCount = 0;
  s.CurStation = s.CurHeard = kNoSlot;
  for (auto& line : p.stations.TrafficLines) line.clear();
}

void FindStation(Program& p, std::string_view call) {
  auto& s = p.core;
  s.CurStation = StationSlot(p, call);
}

int StationSlot(const Program& p, std::string_view call, int first) {
  const auto& s = p.core;
  if (first < 0 || s.StationCount < first) return kNoSlot;
  const CallKey key(call);
  return s.Stations.FindIndex(static_cast<size_t>(first), static_cast<size_t>(s.StationCount),
                              [&](const std::string& line) { return HasCall(line, key); });
}

void NewStation(Program& p, std::string_view call) {
  auto& s = p.core;
  s.NewSlotMark = true;
  s.StationCount += 1;
  if (s.StationCount >= kMaxStations) {
    s.StationCount = kMaxStations;
    KillStation(p, kOldestSlot);
    // A flagged station is moved to the end so that it is not the next one dropped. Its whole
    // slot moves (path, hourly counts, schedule), and whatever held its slot number follows.
    if (MidView(s.Stations[1], rec::kFlag, 1) != " ") {
      CopySlot(s, 1, s.StationCount);
      for (int* held : {&s.HookedStation, &s.AlarmStation, &s.ShownAlarmStation, &s.GpsPendingSlot})
        if (*held == 1) *held = s.StationCount;
      KillStation(p, kOldestSlot);
      s.StationCount += 1;
    }
  } else {
    core::SendMorse(p, "N");
  }
  int slot = s.StationCount;
  s.CurStation = slot;
  // Built in the slot's own storage: a busy channel makes a new station of every other line.
  std::string& record = s.Stations[slot];
  BlankLine<kRecordWidth>(record);
  const CallKey key(call);
  std::memcpy(record.data(), key.text, rec::kCallLen);
  SetMid(record, rec::kKind, "@");
  SetMid(record, rec::kStamp, s.ZuluStamp);
  SetMid(record, rec::kStamp + static_cast<int>(s.ZuluStamp.size()), "0000.00N/00000.00W/");
  BlankLine<kHourlyWidth>(s.StationHourly[slot]);
  BlankLine<kPathWidth>(s.StationPaths[slot]);
  s.StationNextTx[slot] = 0;
  s.StationTxCount[slot] = 8;
  s.StationLeg[slot] = 0;
}

void KillStation(Program& p, int slot) {
  auto& s = p.core;
  if (slot == kOldestSlot) {
    if (s.StationCount >= 1) RemoveSlot(s, 1);
    return;
  }
  if (slot < 1 || slot > s.StationCount) return;
  if (Mid(s.Stations[slot], rec::kKind, 1) == "+") {
    std::string answer, typed;
    double number = 0;
    typed = "KILL from everyone elses screen too (Y/N) [N]";
    core::PromptInput(p, answer, number, typed);
    if (Left(answer, 1) == "Y") {
      SetMid(s.Stations[slot], rec::kKind, "_");
      s.StationTxCount[slot] = 8;
      s.StationNextTx[slot] = static_cast<float>(p.platform.Seconds());
      return;
    }
  }
  RemoveSlot(s, slot);
}

void FindHeard(Program& p, std::string_view call) {
  auto& s = p.core;
  const CallKey key(call);
  s.CurHeard = s.HeardCount < 0
                   ? kNoSlot
                   : s.Heard.FindIndex(0, static_cast<size_t>(s.HeardCount),
                                       [&](const std::string& line) { return HasCall(line, key); });
}

void AddHeard(Program& p, std::string_view call) {
  auto& s = p.core;
  const CallKey key(call);  // taken first: the call may lie in the line about to be written
  std::string& line = AppendLine(s.Heard, s.HeardCount);
  line.assign(key.text, rec::kCallLen);
  line.append(" ").append(s.LocalStamp).append(" ");
  if (line.size() > kRecordWidth) line.resize(kRecordWidth);
  line.resize(kRecordWidth, ' ');
  s.CurHeard = s.HeardCount;
  s.PacketTrace = "Add:";
}

void AddStatusLine(Program& p, std::string_view line) {
  auto& s = p.core;
  // Written in the storage of the line it replaces (assign copes with a text taken from it).
  AssignPadded(AppendLine(s.StatusLines, s.StatusCount), line, kRecordWidth);
  s.StatusListChanged = true;
}

namespace {

// Degrees, the tens of minutes and the rest of the minutes of a coordinate field, read apart so
// that a blank stands for an unknown digit ("3858.  N", "38  .  N").
struct Parts {
  double degrees = 0, tens = 0, minutes = 0;
};

double Coordinate(const Parts& parts) {
  return parts.degrees + (10 * parts.tens + parts.minutes) / 60;
}

// The field from col as Val reads each part: degrees of kDegLen digits, one digit of tens,
// then four characters of minutes.
template <int kDegLen>
Parts ReadParts(std::string_view record, int col) {
  auto field = [&](int at, int len) {
    size_t from = std::min(record.size(), static_cast<size_t>(at - 1));
    return record.substr(from, static_cast<size_t>(len));
  };
  return {Val(field(col, kDegLen)), Val(field(col + kDegLen, 1)), Val(field(col + kDegLen + 1, 4))};
}

// The usual fields: every digit there ("DDMM.mmN", "DDDMM.mmW"), or the last ones blank for
// a coarse position ("3858.5 N", "3858.  N", "385 .  N", "38  .  N"). The same values as
// ReadParts gives, without the scanning; false for anything else.
template <int kDegLen>
bool ReadUsualParts(std::string_view record, int col, Parts& parts) {
  const size_t at = static_cast<size_t>(col - 1);
  if (record.size() < at + kDegLen + 5) return false;
  const char* c = record.data() + at;
  auto digit = [](char ch) { return static_cast<unsigned>(ch - '0') <= 9; };
  auto value = [](char ch) { return ch - '0'; };
  int degrees = 0;
  for (int i = 0; i < kDegLen; ++i) {
    if (!digit(c[i])) return false;
    degrees = degrees * 10 + value(c[i]);
  }
  c += kDegLen;
  // Tens of minutes, then "M.mm" as Val reads it: the digits over the power of ten of the
  // fraction, reading up to the first blank.
  if (c[2] != '.' || !(digit(c[0]) || c[0] == ' ')) return false;
  double minutes = 0;
  if (digit(c[1]) && digit(c[3]) && digit(c[4])) {
    minutes = static_cast<double>(value(c[1]) * 100 + value(c[3]) * 10 + value(c[4])) / 1e2;
  } else if (digit(c[1]) && digit(c[3]) && c[4] == ' ') {
    minutes = static_cast<double>(value(c[1]) * 10 + value(c[3])) / 1e1;
  } else if (digit(c[1]) && c[3] == ' ') {
    minutes = value(c[1]);
  } else if (!(c[1] == ' ' && c[3] == ' ')) {
    return false;
  }
  parts.degrees = degrees;
  parts.tens = c[0] == ' ' ? 0 : value(c[0]);
  parts.minutes = minutes;
  return true;
}

// A field with every digit there, as nearly every record holds: its eight columns checked
// as one word. The same value as ReadUsualParts gives; false for anything else.
template <int kDegLen>
bool ReadWholeField(std::string_view record, int col, double& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const size_t at = static_cast<size_t>(col - 1);
  if (record.size() < at + 8) return false;
  const char* c = record.data() + at;
  uint64_t word;
  std::memcpy(&word, c, sizeof word);
  constexpr int kPoint = kDegLen + 2, kColumns = kDegLen + 5;
  constexpr uint64_t kEach = 0x0101010101010101ULL;
  constexpr uint64_t kDigits =
      (kColumns == 8 ? ~0ULL : (1ULL << (8 * kColumns)) - 1) & ~(0xFFULL << (8 * kPoint));
  if (c[kPoint] != '.') return false;
  // A digit is 0x30-0x39: its high half 3, and still 3 with six added (no carry can reach a
  // digit's byte: the point's and the last byte's sums stay in their bytes or leave the word).
  constexpr uint64_t kHigh = 0xF0 * kEach & kDigits, kThrees = 0x30 * kEach & kDigits;
  if ((word & kHigh) != kThrees || ((word + 0x06 * kEach) & kHigh) != kThrees) return false;
  auto d = [&](int i) { return c[i] - '0'; };
  int degrees = 0;
  for (int i = 0; i < kDegLen; ++i) degrees = degrees * 10 + d(i);
  Parts parts;
  parts.degrees = degrees;
  parts.tens = d(kDegLen);
  parts.minutes =
      static_cast<double>(d(kDegLen + 1) * 100 + d(kPoint + 1) * 10 + d(kPoint + 2)) / 1e2;
  value = Coordinate(parts);
  return true;
}

template <int kDegLen>
double ReadCoordinate(std::string_view record, int col) {
  double value;
  if (ReadWholeField<kDegLen>(record, col, value)) return value;
  Parts parts;
  if (!ReadUsualParts<kDegLen>(record, col, parts)) parts = ReadParts<kDegLen>(record, col);
  return Coordinate(parts);
}

}  // namespace

LatLon RecordLatLon(std::string_view record) {
  // Read in place: every plot and every query decodes records, so no copies are made. A
  // column past the end reads as a blank.
  const bool whole = record.size() >= rec::kSymCode;
  auto at = [&](int col) {
    return whole || col <= static_cast<int>(record.size()) ? record[col - 1] : ' ';
  };
  const char symbol[2] = {at(rec::kSymTable), at(rec::kSymCode)};
  LatLon out{at(rec::kKind), ReadCoordinate<2>(record, rec::kLat),
             ReadCoordinate<3>(record, rec::kLon), std::string(symbol, 2)};
  if (at(rec::kLatHemi) == 'S' || at(rec::kLatHemi) == 's') out.lat = -out.lat;
  if (at(rec::kLonHemi) == 'E' || at(rec::kLonHemi) == 'e') out.lon = -out.lon;
  return out;
}

namespace {

// Degrees and minutes as "DDMM.mm" (digits = 2) or "DDDMM.mm" (digits = 3), written at out;
// degrees beyond the digits keep their last ones. Returns the end.
char* DegreesMinutes(char* out, double value, int digits) {
  value = std::fabs(value) * 6000;
  // Minutes in hundredths, rounded once, halves up as lround does: the value is under
  // 1,080,000 here, so its fraction is exact.
  long hundredths = static_cast<long>(value);
  if (value - static_cast<double>(hundredths) >= 0.5) ++hundredths;
  long degrees = hundredths / 6000;
  long minutes = hundredths % 6000;
  for (int i = digits - 1; i >= 0; --i, degrees /= 10)
    out[i] = static_cast<char>('0' + degrees % 10);
  out += digits;
  *out++ = static_cast<char>('0' + minutes / 1000);
  *out++ = static_cast<char>('0' + minutes / 100 % 10);
  *out++ = '.';
  *out++ = static_cast<char>('0' + minutes / 10 % 10);
  *out++ = static_cast<char>('0' + minutes % 10);
  return out;
}

}  // namespace

void WriteLatLon(char* out, double lat, double lon, char table, char code) {
  if (!std::isfinite(lat)) lat = 0;
  if (!std::isfinite(lon)) lon = 0;
  lat = std::clamp(lat, -90.0, 90.0);
  if (!(std::fabs(lon) < 720)) lon = std::fmod(lon, 720.0);  // fmod keeps a smaller one
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  out = DegreesMinutes(out, lat, 2);
  *out++ = lat >= 0 ? 'N' : 'S';
  *out++ = table;
  out = DegreesMinutes(out, lon, 3);
  *out++ = lon >= 0 ? 'W' : 'E';
  *out = code;
}

std::string FormatLatLon(double lat, double lon, char table, char code) {
  char text[kLatLonWidth];
  WriteLatLon(text, lat, lon, table, code);
  return std::string(text, kLatLonWidth);
}

namespace {

// Kept out of CountPacket, which every packet calls: only a line read from elsewhere is short.
[[gnu::noinline, gnu::cold]] void WidenHourly(std::string& hourly) {
  hourly = PadTo(hourly, kHourlyWidth);
}

}  // namespace

void CountPacket(Program& p, int slot) {
  auto& s = p.core;
  // Slot 0 is the own station; the query counter above the table counts the same way.
  if (slot < 1 || slot > kQuerySlot) return;
  auto& hourly = s.StationHourly[slot];
  if (hourly.size() < kHourlyWidth) WidenHourly(hourly);
  auto count = static_cast<unsigned char>(hourly[0]);
  if (count < 32) count = 32;
  if (count < 127) hourly[0] = static_cast<char>(count + 1);
}

int HourlyShiftHour(const Program& p) {
  return static_cast<unsigned char>(p.core.StationHourly[0][0]) - 32;
}

void HourTick(Program& p) {
  auto& s = p.core;
  s.IdsThisHour = 0;
  int hour = static_cast<int>(Val(Mid(s.LocalStamp, 3, 2)));
  s.StationHourly[0] =
      Left(std::string(1, static_cast<char>(32 + hour)) + s.StationHourly[0], kHourlyWidth);
  for (int i = 1; i <= kQuerySlot; ++i)
    s.StationHourly[i] = Left(" " + s.StationHourly[i], kHourlyWidth);

  double now = p.platform.Seconds();
  auto& df_time = p.objects.DfBeamTime;
  if (df_time != 0 && std::fabs(now - df_time) > 7200) {
    s.Stations[0] =
        PadTo(Left(s.Stations[0], rec::kComment - 1) + "Beam heading canceled after 2 hours",
              kRecordWidth);
    df_time = 0;
  }

  auto& st = p.stations;
  auto marked = [&](int i) { return Mid(st.TrafficLines[i], 6, 1) == "*"; };
  if (st.TrafficIndex > 0) {
    int before = st.TrafficIndex == 1 ? st.TrafficSize : st.TrafficIndex - 1;
    if (!marked(st.TrafficIndex) || !marked(before)) st.TrafficIndex += 1;
  } else {
    st.TrafficIndex = 1;
  }
  if (st.TrafficIndex > st.TrafficSize) st.TrafficIndex = 1;
  st.TrafficLines[st.TrafficIndex] =
      "TIME * TICK:" + p.platform.DateText() + " " + p.platform.TimeText();
}

}  // namespace core
