#include "core/console.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/program.h"
#include "support/test_program.h"

namespace core {
namespace {

using vorntest::TestProgram;

// A text printed at once draws, moves the cursor and rings as its characters printed one by
// one do: plain texts in one step, and texts with bells, at the end of the row or past it.
TEST(Print, AtOnceAsCharacterByCharacter) {
  std::mt19937 random(8080);
  const std::string chars = "AB z9\a";
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    for (size_t n = random() % 12; n > 0; --n)
      text += random() % 8 == 0 ? chars[random() % chars.size()] : static_cast<char>('A' + n);
    if (random() % 4 == 0) text += std::string(random() % 90, 'x');
    const int row = 1 + static_cast<int>(random() % 25), col = 1 + static_cast<int>(random() % 82);
    const int colour = static_cast<int>(random() % 16), background = static_cast<int>(random() % 3);
    TestProgram whole, single;
    for (TestProgram* t : {&whole, &single}) {
      (*t)->core.CursorRow = row, (*t)->core.CursorCol = col;
      Colour(t->program(), colour, background);
    }
    if (i % 2 == 0) {
      Print(whole.program(), text);
    } else {
      const int saved = whole->core.TextColour;
      PrintInColour(whole.program(), row, col, text, 9);
      ASSERT_EQ(whole->core.TextColour, saved);
      Locate(single.program(), row, col);
      Colour(single.program(), 9);
    }
    for (char c : text) Print(single.program(), std::string_view(&c, 1));
    const auto& a = whole.screen();
    const auto& b = single.screen();
    ASSERT_EQ(
        0, std::memcmp(a.PageData(0), b.PageData(0), static_cast<size_t>(a.Width() * a.Height())))
        << row << "," << col << " \"" << text << '"';
    ASSERT_EQ(whole->core.CursorRow, single->core.CursorRow) << text;
    ASSERT_EQ(whole->core.CursorCol, single->core.CursorCol) << text;
    ASSERT_EQ(whole.platform().ToneLog().size(), single.platform().ToneLog().size()) << text;
  }
}

}  // namespace
}  // namespace core
