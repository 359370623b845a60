#pragma once
// The text kit: every fixed-column record in the program is read and written through these.
// Positions are 1-based like the record columns they name; out-of-range positions are clipped
// rather than thrown, because records come from files and the air.

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace core {

// Characters start..start+len-1 (1-based); clipped to the text.
std::string Mid(std::string_view s, int start, int len = -1);
// Overwrites s from column start with text, in place; never grows s past its length.
inline void SetMid(std::string& s, int start, std::string_view text);  // defined below
std::string Left(std::string_view s, int n);
std::string Right(std::string_view s, int n);
// 1-based position of find in s at or after start; 0 when absent (defined below).
inline int InStr(std::string_view s, std::string_view find, int start = 1);
// 1-based position of the letter, upper or lower case, at or after start; 0 when absent.
int InStrAnyCase(std::string_view s, char letter, int start = 1);
// Value of the leading number (after leading blanks): sign, digits, point, exponent; 0 if none.
double Val(std::string_view s);
// Number in its print form: a leading blank for 0 and above, "-" below.
std::string NumberText(double value);
// The print form followed by one blank, as a number is printed in a list.
std::string PrintedNumber(double value);
// Shortest decimal text that reads back to the same single-precision value, without a zero
// before the point: "2.5", "-3", ".1", "-.25".
std::string ShortestNumber(double value);
// Fixed-width record field: the magnitude limited to 32000, rounded, zero-padded to the width
// (a value too wide saturates at all nines); a negative value carries "-" in its first
// character: FixedNumber(-5, 3) is "-05".
std::string FixedNumber(double value, int width);
// The same `width` characters written at out, without a string; returns their end.
char* WriteFixedNumber(char* out, double value, int width);
// to = the parts end to end, in to's own storage; no part may lie in to.
void AssignJoined(std::string& to, std::initializer_list<std::string_view> parts);
// s padded with blanks or cut to exactly n characters.
std::string PadTo(std::string_view s, int n);
std::string RTrim(std::string_view s);
std::string LTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
// Two-digit zero-padded text of a small whole number (clock fields).
std::string TwoDigits(int n);

// Mid, Left and RTrim as views into s, for reading a record in place: nothing is copied, and
// the view is good while s is. Right and Trim the same.
inline std::string_view MidView(std::string_view s, int start, int len = -1) {
  if (start < 1) start = 1;
  auto from = static_cast<size_t>(start - 1);
  if (from >= s.size() || len == 0) return {};
  return s.substr(from, len < 0 ? std::string_view::npos : static_cast<size_t>(len));
}
inline std::string_view LeftView(std::string_view s, int n) {
  return n <= 0 ? std::string_view() : s.substr(0, static_cast<size_t>(n));
}
inline std::string_view RightView(std::string_view s, int n) {
  if (n <= 0) return {};
  size_t count = static_cast<size_t>(n) < s.size() ? static_cast<size_t>(n) : s.size();
  return s.substr(s.size() - count);
}
[[gnu::always_inline]] inline std::string_view RTrimView(std::string_view s) {
  // Records and labels end in runs of blanks: eight at a time.
  constexpr uint64_t kBlanks = 0x2020202020202020u;
  const char* chars = s.data();
  size_t end = s.size();
  if constexpr (std::endian::native == std::endian::little) {
    for (; end >= 8; end -= 8) {
      uint64_t word;
      std::memcpy(&word, chars + end - 8, sizeof word);
      // The blanks that end a word are its highest bytes: the leading zero bytes of the
      // difference.
      if (const uint64_t differ = word ^ kBlanks; differ != 0)
        return {chars, end - static_cast<size_t>(std::countl_zero(differ) / 8)};
    }
  }
  while (end > 0 && chars[end - 1] == ' ') --end;
  return {chars, end};
}
inline std::string_view TrimView(std::string_view s) {
  s = RTrimView(s);
  size_t begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return s.substr(begin);
}
// InStr of one character, inline: the decoder looks for single characters many times a line.
inline int InStr(std::string_view s, char find, int start = 1) {
  if (start < 1) start = 1;
  auto from = static_cast<size_t>(start - 1);
  if (from >= s.size()) return 0;
  const void* hit = std::memchr(s.data() + from, find, s.size() - from);
  return hit ? static_cast<int>(static_cast<const char*>(hit) - s.data()) + 1 : 0;
}
// Copies n <= 16 characters in at most two overlapping moves of a word or half a word, as
// the call fields and traces need: no call to memcpy for a length known only at run time.
// Everything is read before anything is written, so the two may overlap.
[[gnu::always_inline]] inline void CopyShort(char* out, const char* in, size_t n) {
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
  } else if (n > 0) {
    const char first = in[0], middle = in[n / 2], last = in[n - 1];
    out[0] = first, out[n / 2] = middle, out[n - 1] = last;
  }
}
// Inline: records get a field or a mark set many times a line.
inline void SetMid(std::string& s, int start, std::string_view text) {
  if (start < 1) return;
  auto from = static_cast<size_t>(start - 1);
  if (from >= s.size()) return;
  const size_t room = s.size() - from;
  const size_t count = text.size() < room ? text.size() : room;
  // The same length over the same length, in place (text may lie in s).
  if (count <= 16) {
    CopyShort(s.data() + from, text.data(), count);
  } else {
    std::memmove(s.data() + from, text.data(), count);
  }
}
// Copies n characters to out, which must not overlap in: a short text as CopyShort does, a
// longer one (a record is 80 wide) sixteen at a time, the last sixteen ending at its end.
[[gnu::always_inline]] inline void CopyText(char* out, const char* in, size_t n) {
  if (n <= 16) {
    CopyShort(out, in, n);
    return;
  }
  for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(out + i, in + i, 16);
  std::memcpy(out + n - 16, in + n - 16, 16);
}
// a == b for the short texts compared many times a line (calls, page names, traces): in
// words up to 16 characters, without a call to memcmp.
[[gnu::always_inline]] inline bool Equals(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  if (n >= 8 && n <= 16) {
    uint64_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 8), std::memcpy(&x1, x + n - 8, 8);
    std::memcpy(&y0, y, 8), std::memcpy(&y1, y + n - 8, 8);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (n >= 4 && n < 8) {
    uint32_t x0, x1, y0, y1;
    std::memcpy(&x0, x, 4), std::memcpy(&x1, x + n - 4, 4);
    std::memcpy(&y0, y, 4), std::memcpy(&y1, y + n - 4, 4);
    return ((x0 ^ y0) | (x1 ^ y1)) == 0;
  }
  if (n > 16) return std::memcmp(x, y, n) == 0;
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}
// Inline as well: the searches are for short words ("BOX", ":ACK") in short lines, where a
// call costs more than the search. The first character by memchr, the rest in place.
inline int InStr(std::string_view s, std::string_view find, int start) {
  if (start < 1) start = 1;
  auto from = static_cast<size_t>(start - 1);
  if (from > s.size()) return 0;
  const size_t n = find.size();
  if (n == 0) return from < s.size() ? start : 0;
  if (n == 1) return InStr(s, find[0], start);
  if (n > s.size() || from > s.size() - n) return 0;
  const char* const begin = s.data();
  const char* const last = begin + s.size() - n;  // the last place find can start
  for (const char* at = begin + from; at <= last; ++at) {
    at = static_cast<const char*>(std::memchr(at, find[0], static_cast<size_t>(last - at) + 1));
    if (at == nullptr) return 0;
    size_t i = 1;
    while (i < n && at[i] == find[i]) ++i;
    if (i == n) return static_cast<int>(at - begin) + 1;
  }
  return 0;
}
// to = text for the short fixed texts (traces, step names) set many times a line: written
// over the old characters when the lengths agree, without the general assignment.
[[gnu::always_inline]] inline void SetText(std::string& to, std::string_view text) {
  if (text.size() != to.size()) {
    if (text.size() > to.capacity()) {
      to.assign(text);
      return;
    }
    to.resize(text.size());
  }
  // Both halves are read before either is written, so text may lie in to.
  if (text.size() > 16) {
    std::memmove(to.data(), text.data(), text.size());
  } else {
    CopyShort(to.data(), text.data(), text.size());
  }
}
// to = PadTo(text, n), in to's own storage.
inline void AssignPadded(std::string& to, std::string_view text, int n) {
  if (n <= 0) {
    to.clear();
    return;
  }
  const auto width = static_cast<size_t>(n);
  text = text.substr(0, width);
  if (width <= 16) {
    // A call field: padded in a small buffer, then copied over, or put in one assignment
    // where the field was cleared.
    char padded[16];
    std::memset(padded, ' ', sizeof padded);
    CopyShort(padded, text.data(), text.size());
    if (to.size() == width) {
      SetText(to, std::string_view(padded, width));
    } else {
      to.assign(padded, width);
    }
    return;
  }
  if (to.size() == width) {
    // A record over a record, in place; text may lie in to, so it is moved before the blanks.
    if (!text.empty()) std::memmove(to.data(), text.data(), text.size());
    std::memset(to.data() + text.size(), ' ', width - text.size());
    return;
  }
  to.assign(text);
  to.resize(width, ' ');
}

}  // namespace core
