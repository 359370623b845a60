#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace core {

// A negative len runs to the end of the text. A start below 1 moves to column 1 without shortening
// len, so Mid("ABC", 0, 2) gives "AB".
std::string Mid(std::string_view s, int start, int len) {
  if (start < 1) start = 1;
  auto from = static_cast<size_t>(start - 1);
  if (from >= s.size() || len == 0) return {};
  size_t count = len < 0 ? std::string_view::npos : static_cast<size_t>(len);
  return std::string(s.substr(from, count));
}

std::string Left(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, int n) {
  if (n <= 0) return {};
  auto count = std::min(s.size(), static_cast<size_t>(n));
  return std::string(s.substr(s.size() - count));
}

int InStrAnyCase(std::string_view s, char letter, int start) {
  const auto u = static_cast<unsigned char>(letter);
  const char upper = static_cast<char>(std::toupper(u)), lower = static_cast<char>(std::tolower(u));
  for (size_t i = static_cast<size_t>(std::max(start, 1) - 1); i < s.size(); ++i)
    if (s[i] == upper || s[i] == lower) return static_cast<int>(i) + 1;
  return 0;
}

// Digits collect in one integer while fraction counts those after the point: "12.34" gives 1234
// and 2, hence 1234 / 100. Text after the number is ignored.
double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t begin = i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t digits = 0, fraction = 0;
  uint64_t mantissa = 0;
  auto digit = [&](size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
  while (digit(i)) mantissa = mantissa * 10 + static_cast<uint64_t>(s[i++] - '0'), ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit(i))
      mantissa = mantissa * 10 + static_cast<uint64_t>(s[i++] - '0'), ++digits, ++fraction;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it.
  bool exponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
      exponent = true;
    }
  }
  // Record fields are short plain decimals: both numbers of the quotient are exact then, and
  // one rounded division gives what strtod gives.
  constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // A very long number can wrap the mantissa, but it then has more than 15 digits and goes to
  // strtod instead. The same limit keeps fraction inside kPowers.
  if (!exponent && digits <= 15) {
    double value = static_cast<double>(mantissa) / kPowers[fraction];
    return negative ? -value : value;
  }
  std::string text(s.substr(begin, i - begin));
  double value = std::strtod(text.c_str(), nullptr);
  // An exponent too large for a double, as in "1e999", comes back infinite and reads as 0.
  if (!std::isfinite(value)) return 0;
  return value;
}

std::string ShortestNumber(double value) {
  // Narrowing comes first so that to_chars stops at the digits a float needs; from the double, a
  // value that began as a float could print a long tail.
  auto f = static_cast<float>(value);
  if (!std::isfinite(f) || f == 0) return "0";
  char buffer[48];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
  std::string text(buffer, result.ptr);
  // Plain notation reads better in files and on screen while it stays short.
  if (text.find('e') != std::string::npos && std::fabs(f) >= 1e-4f && std::fabs(f) < 1e7f) {
    // The shortest form of 100000 is "1e+05"; this rewrites it as "100000".
    result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed);
    text.assign(buffer, result.ptr);
  }
  // The program's own form drops the zero before the point: ".5", "-.25".
  size_t digit = text[0] == '-' ? 1 : 0;
  // The length test leaves a lone digit alone; for "-0.25" the zero sits at index 1, behind the
  // sign.
  if (text.size() > digit + 1 && text[digit] == '0' && text[digit + 1] == '.') text.erase(digit, 1);
  return text;
}

std::string NumberText(double value) {
  std::string text = ShortestNumber(value);
  return text[0] == '-' ? text : " " + text;
}

std::string PrintedNumber(double value) { return NumberText(value) + " "; }

std::string FixedNumber(double value, int width) {
  if (width <= 0) return {};
  std::string text(static_cast<size_t>(width), '0');
  WriteFixedNumber(text.data(), value, width);
  return text;
}

char* WriteFixedNumber(char* out, double value, int width) {
  if (width <= 0) return out;
  if (!std::isfinite(value)) value = 0;
  const bool negative = value < 0;
  const double magnitude = std::min(std::fabs(value), 32000.0);
  // Rounded half away from zero, as lround does; the fraction of so small a number is exact.
  auto rounded = static_cast<long>(magnitude);
  if (magnitude - static_cast<double>(rounded) >= 0.5) ++rounded;
  // A value too wide for its field saturates, so the record keeps its columns.
  int digits = std::min(negative ? width - 1 : width, 9);
  long cap = 1;
  for (int i = 0; i < digits; ++i) cap *= 10;
  rounded = std::min(rounded, cap - 1);
  char* const end = out + width;
  for (char* at = end; at != out; rounded /= 10) *--at = static_cast<char>('0' + rounded % 10);
  if (negative) out[0] = '-';
  return end;
}

void AssignJoined(std::string& to, std::initializer_list<std::string_view> parts) {
  size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  to.resize(total);
  char* at = to.data();
  for (std::string_view part : parts) {
    CopyText(at, part.data(), part.size());
    at += part.size();
  }
}

std::string PadTo(std::string_view s, int n) {
  if (n <= 0) return {};
  std::string text(s.substr(0, static_cast<size_t>(n)));
  text.resize(static_cast<size_t>(n), ' ');
  return text;
}

std::string RTrim(std::string_view s) {
  auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

std::string LTrim(std::string_view s) {
  auto begin = s.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(s.substr(begin));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

// The letters of the plain character set only, as the C locale the program runs in has them:
// in place, without a library call for every character.
std::string UCase(std::string_view s) {
  std::string text(s);
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string LCase(std::string_view s) {
  std::string text(s);
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string TwoDigits(int n) {
  // The second remainder brings negative numbers into 0..99: -5 gives 95, and 123 gives 23.
  n = ((n % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace core
