#pragma once
// Single characters of a received line by 1-based position, the way the decoders read them.
// A position outside the line reads as NUL, so a short line never matches a wanted character.

#include <string_view>

namespace decode {

inline char CharAt(std::string_view s, int pos) {
  if (pos < 1 || pos > static_cast<int>(s.size())) return '\0';
  return s[static_cast<size_t>(pos - 1)];
}

// The character code 0..255; a position outside the line reads as `missing` (a blank).
inline int CodeAt(std::string_view s, int pos, int missing = ' ') {
  if (pos < 1 || pos > static_cast<int>(s.size())) return missing;
  return static_cast<unsigned char>(s[static_cast<size_t>(pos - 1)]);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when c is one of the characters of set (c itself never NUL).
inline bool OneOf(char c, std::string_view set) {
  // The sets are a few characters known where it is asked: compared one by one in place.
  if (c == '\0') return false;
  for (char x : set)
    if (x == c) return true;
  return false;
}

}  // namespace decode
