/*
 * Checks the text helpers on fixed examples and then over wide ranges of lengths, columns and
 * numbers against slower copying forms or the standard library. Columns are 1-based, 0 stands for
 * a text not found, and writes into a record keep its length. Helpers that return views or reuse a
 * buffer must give the same text as their copying counterparts, also when the source lies inside
 * the target. Number helpers are held to exact text, since signs, blanks and widths are part of
 * their result.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

TEST(TextKit, MidAndSetMidStayInsideTheRecord) {
  EXPECT_EQ(Mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(Mid("ABCDEF", 5), "EF");
  EXPECT_EQ(Mid("ABCDEF", 7, 2), "");
  EXPECT_EQ(Mid("ABCDEF", 0, 2), "AB");
  std::string record = "0123456789";
  SetMid(record, 9, "XYZ");
  // The Z would fall in column 11 of a ten-character record, so it is dropped and the record does
  // not grow.
  EXPECT_EQ(record, "01234567XY");
  SetMid(record, 11, "Q");
  EXPECT_EQ(record, "01234567XY");
  // Every length and column against a plain copy, with the text taken from the record itself
  // (an overlapping move) as well as from elsewhere.
  const std::string base = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
  // The text has 36 characters, so the starts run from before the first column to beyond the end.
  for (int start = -1; start <= 38; ++start)
    for (size_t from = 0; from <= 4; from += 4)
      for (size_t n = 0; n <= 24; ++n) {
        std::string want = base, got = base;
        const std::string text = base.substr(from, n);
        // A start below 1 writes nothing, unlike Mid, which reads column 0 as column 1.
        if (start >= 1)
          for (size_t i = 0; i < n && start - 1 + i < want.size(); ++i)
            want[start - 1 + i] = text[i];
        // The source is a view into the string being changed. Writing "ABCD" over column 3 must
        // give ABABCD; a simple forward copy would read its own output and give ABABAB.
        SetMid(got, start, std::string_view(got).substr(from, n));
        ASSERT_EQ(got, want) << start << " " << from << " " << n;
      }
}

TEST(TextKit, ViewFormsAgreeWithTheCopyingForms) {
  for (std::string_view s : {"", " ", "A", "  AB C  ", "ABCDEF", "   ", "X  "}) {
    const int n = static_cast<int>(s.size());
    // Runs from negative counts to two past the end, so the views must limit their bounds just as
    // the copying forms do.
    for (int a = -2; a <= n + 2; ++a) {
      EXPECT_EQ(LeftView(s, a), Left(s, a)) << s << " " << a;
      EXPECT_EQ(RightView(s, a), Right(s, a)) << s << " " << a;
      // The target starts empty, short and full, so that leftovers of a longer old text or missing
      // padding would show.
      for (std::string padded : {std::string(), std::string("old text"), std::string(80, 'x')}) {
        AssignPadded(padded, s, a);
        EXPECT_EQ(padded, PadTo(s, a)) << s << " " << a;
        AssignPadded(padded, s, 80);
        EXPECT_EQ(padded, PadTo(s, 80)) << s;
      }
      for (int len = -1; len <= n + 2; ++len)
        EXPECT_EQ(MidView(s, a, len), Mid(s, a, len)) << s << " " << a << " " << len;
    }
    EXPECT_EQ(RTrimView(s), RTrim(s));
    EXPECT_EQ(TrimView(s), Trim(s));
    for (std::string before : {"", "Hrd:", "a longer text than any of them"}) {
      SetText(before, s);
      EXPECT_EQ(before, s);
    }
  }
  // CopyText at every length a record field has: exactly those characters, nothing after.
  std::string source;
  // The characters run from '!' to 'z' and include no blank, so a character copied too many stands
  // out against the blank target.
  for (int i = 0; i < 90; ++i) source += static_cast<char>('!' + i);
  for (size_t n = 0; n <= 82; ++n) {
    std::string out(90, ' ');
    CopyText(out.data(), source.data(), n);
    EXPECT_EQ(out, source.substr(0, n) + std::string(90 - n, ' ')) << n;
  }
  // Equals in words against the standard comparison, for every length up to past a word pair,
  // with the difference in each column.
  for (size_t n = 0; n <= 20; ++n) {
    const std::string a = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, n);
    // The second text is a copy at another address, so the result rests on the characters and not
    // on a shared pointer.
    EXPECT_TRUE(Equals(a, std::string(a))) << n;
    EXPECT_FALSE(Equals(a, a + "A")) << n;
    for (size_t i = 0; i < n; ++i) {
      std::string b = a;
      // The small x does not occur in the capitals of a, so the two texts differ in exactly this
      // column.
      b[i] = 'x';
      EXPECT_FALSE(Equals(a, b)) << n << " " << i;
    }
  }
  // A record padded from a text taken out of itself, as a full list reuses its oldest line.
  std::string line = PadTo("ABC DEF", 80);
  // The source lies inside the line being overwritten and has to be moved to the front before the
  // padding goes in, or DEF would be lost.
  AssignPadded(line, std::string_view(line).substr(4), 80);
  EXPECT_EQ(line, PadTo("DEF", 80));
  // Blanks in runs longer than eight, and other characters between them.
  EXPECT_EQ(RTrimView("AB" + std::string(20, ' ')), "AB");
  EXPECT_EQ(RTrimView(std::string(9, ' ') + "C" + std::string(17, ' ')), std::string(9, ' ') + "C");
}

TEST(TextKit, InStrAgreesWithTheStandardSearch) {
  const std::string_view text = "AB:C>D:*E>D:*";
  for (std::string_view find : {":", ">", "*", "A", "Z", "\x7f", ":C", "D:*", "E>", ">D", "E>X",
                                "AB:C>D:*E>D:*", "D:*E>D:*X"})
    for (int start = -1; start <= static_cast<int>(text.size()) + 2; ++start) {
      // A start below 1 counts as 1, and the result is turned into the zero-based offset that find
      // uses. Searching ">D" from column 6 skips the match at 5 and returns 10.
      size_t from = static_cast<size_t>(std::max(start, 1) - 1);
      size_t at = from > text.size() ? std::string_view::npos : text.find(find, from);
      const int want = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
      EXPECT_EQ(InStr(text, find, start), want) << find << " " << start;
      // A single character has an overload of its own, which must agree with the text form.
      if (find.size() == 1) {
        EXPECT_EQ(InStr(text, find[0], start), want) << find << " " << start;
      }
    }
}

TEST(TextKit, InStrIsOneBasedWithZeroForAbsent) {
  EXPECT_EQ(InStr("N0CALL>APVORN:", ">"), 7);
  // The search starts one column after the match at 7, so nothing is left to find.
  EXPECT_EQ(InStr("N0CALL>APVORN:", ">", 8), 0);
  EXPECT_EQ(InStr("abc", "z"), 0);
  EXPECT_EQ(Left("abc", 5), "abc");
  EXPECT_EQ(Right("abc", 2), "bc");
}

TEST(TextKit, RTrimViewOfEveryShortTextIsRTrim) {
  // Texts of up to 20 characters of blanks and two others (every one up to 10, then those
  // whose later characters are blank), at two offsets in a longer buffer, so that the words
  // read lie anywhere. The view keeps its start.
  const std::string chars = " a\t";
  std::string buffer(40, '#');
  for (size_t length = 0; length <= 20; ++length) {
    size_t count = 1;
    // Three characters in up to ten places give at most 59049 texts per length.
    for (size_t i = 0; i < std::min<size_t>(length, 10); ++i) count *= 3;
    for (size_t k = 0; k < count; ++k) {
      std::string text;
      // k is read as a number in base 3, lowest digit first: with length 3, k = 5 gives tab, a,
      // blank. Beyond ten places the digits are 0, which is the blank.
      for (size_t i = 0, n = k; i < length; ++i, n /= 3) text += chars[n % 3];
      for (size_t offset : {0, 3}) {
        buffer.replace(offset, text.size(), text);
        std::string_view view(buffer.data() + offset, text.size());
        std::string_view got = RTrimView(view);
        ASSERT_EQ(got, RTrim(view)) << '"' << text << '"';
        // The view must keep its start even when nothing but blanks was there.
        ASSERT_EQ(got.data(), view.data());
      }
    }
  }
  EXPECT_EQ(RTrimView(std::string(80, ' ')), "");
  EXPECT_EQ(RTrimView(PadTo("K1ABC-12 ", 80)), "K1ABC-12");
}

TEST(TextKit, InStrAnyCaseFindsTheLetterInEitherCase) {
  // found is a 1-based column, or 0 when the letter does not occur from start onward. In
  // "t045T046" a start of 2 skips the first t and finds the T in column 5.
  struct Case {
    const char* text;
    char letter;
    int start, found;
  } cases[] = {
      {"_090/005g010t045", 'T', 1, 13},
      {"_090/005G010T045", 't', 1, 13},
      {"t045T046", 'T', 2, 5},
      {"t045", 'T', 5, 0},
      {"abc", 'B', 0, 2},
      {"", 'A', 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::InStrAnyCase(c.text, c.letter, c.start), c.found) << c.text << " " << c.letter;
}

TEST(TextKit, ValReadsTheLeadingNumberOnly) {
  // Leading blanks are skipped, but a blank after the sign ends the number, so "- 4" is 0. An e
  // without digits is left out, so "7e" is 7.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"  42abc", 42}, {"-3.5", -3.5}, {"2.5 db", 2.5}, {"abc", 0}, {"", 0},
               {"1e3", 1000},   {"7e", 7},      {".5", 0.5},     {"- 4", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(TextKit, NumberForms) {
  // The blank stands in the place of a sign. PrintedNumber adds another one behind, while
  // ShortestNumber has neither and, like PrintedNumber, drops the zero before the point.
  EXPECT_EQ(NumberText(3), " 3");
  EXPECT_EQ(NumberText(-2.5), "-2.5");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(PrintedNumber(16), " 16 ");
  EXPECT_EQ(PrintedNumber(0.5), " .5 ");
  EXPECT_EQ(ShortestNumber(1800), "1800");
  EXPECT_EQ(ShortestNumber(-5), "-5");
  EXPECT_EQ(ShortestNumber(0.5), ".5");
  EXPECT_EQ(ShortestNumber(-0.25), "-.25");
  // The float widened to double is not exactly -76.49, so the digits have to be chosen for single
  // precision.
  EXPECT_EQ(ShortestNumber(-76.49f), "-76.49");
  EXPECT_EQ(ShortestNumber(1234567), "1234567");
}

TEST(TextKit, ShortestNumberReadsBackToTheSameSinglePrecisionValue) {
  for (double v : {38.9833333, -76.4833333, 0.1, 1e-6, 3e9, 32000.0, -0.0001234, 8192.0})
    EXPECT_EQ(static_cast<float>(Val(ShortestNumber(v))), static_cast<float>(v)) << v;
}

TEST(TextKit, FixedNumberKeepsItsWidth) {
  // The sign takes one of the columns, so -12345 in three columns is held to -99. It comes from
  // the value before rounding, which is why -0.2 gives "-00".
  struct Case {
    double value;
    int width;
    const char* text;
  } cases[] = {{7, 3, "007"},       {45.6, 3, "046"},  {-5, 3, "-05"},     {-0.2, 3, "-00"},
               {40000, 5, "32000"}, {12345, 3, "999"}, {-12345, 3, "-99"}, {359.5, 3, "360"},
               {0, 1, "0"},         {1e300, 4, "9999"}};
  for (const auto& c : cases) EXPECT_EQ(FixedNumber(c.value, c.width), c.text) << c.value;
  // Against the library's rounding and printing, over halves, ties, negatives and the limits.
  auto reference = [](double value, int width) {
    if (width <= 0) return std::string();
    // Infinities become 0 before the sign is taken, so negative infinity prints zeros without a
    // minus.
    if (!std::isfinite(value)) value = 0;
    // The limit of 32000 comes before the rounding, because lround has no defined result for a
    // value like 1e300.
    long rounded = std::lround(std::min(std::fabs(value), 32000.0));
    bool negative = value < 0;
    // Nine digits keep cap at 1000000000, which fits a 32-bit long. A negative value in one column
    // has no digit left: cap is 1, the text is "0", and the minus replaces it.
    int digits = std::min(negative ? width - 1 : width, 9);
    long cap = 1;
    for (int i = 0; i < digits; ++i) cap *= 10;
    std::string text = std::to_string(std::min(rounded, cap - 1));
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
    if (negative) text[0] = '-';
    return text;
  };
  std::mt19937 rng(11);
  // The first value is the largest double below one half. Adding 0.5 and cutting would give 1,
  // while lround gives 0.
  std::vector<double> values = {
      0.49999999999999994, 0.5,       1.5,      2.5,   -0.5, -2.5, 31999.5, 32000.5, -0.0,
      std::nan(""),        -INFINITY, INFINITY, 1e-300};
  for (int i = 0; i < 3000; ++i) {
    // Gives whole numbers and exact halves from -20000 to 20000.
    values.push_back(static_cast<double>(static_cast<int>(rng() % 80001) - 40000) / 2);
    values.push_back(std::ldexp(static_cast<double>(rng()), -static_cast<int>(rng() % 40)) *
                     (rng() % 2 ? 1 : -1));
  }
  for (double v : values)
    for (int width = -1; width <= 12; ++width) {
      ASSERT_EQ(FixedNumber(v, width), reference(v, width)) << v << " " << width;
      char out[16];
      // The returned pointer stands just past the last character written, so the distance is the
      // width, and nothing is written for a width of 0 or less.
      ASSERT_EQ(WriteFixedNumber(out, v, width) - out, std::max(width, 0));
    }
}

TEST(TextKit, CaseFollowsTheLibraryOnEveryCharacter) {
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    // c is passed as an int from 0 to 255 because toupper and tolower are not defined for the
    // negative values that a signed char would give.
    EXPECT_EQ(UCase(one), std::string(1, static_cast<char>(std::toupper(c)))) << c;
    EXPECT_EQ(LCase(one), std::string(1, static_cast<char>(std::tolower(c)))) << c;
  }
  EXPECT_EQ(UCase("Mixed 1x-Z"), "MIXED 1X-Z");
}

TEST(TextKit, PadTrimCase) {
  EXPECT_EQ(PadTo("AB", 4), "AB  ");
  // PadTo also cuts a longer text, so its result has the asked width either way.
  EXPECT_EQ(PadTo("ABCDEF", 4), "ABCD");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(UCase("k4abc-9"), "K4ABC-9");
}

}  // namespace
}  // namespace core
