/*
 * Checks the prompts, key waits, message rows and list paging by feeding keys in and reading text
 * and pixels back from the screen. A prompt blanks its row once it is answered, so the tests of
 * PromptInput and AskKey run on PeekingPlatform, which copies the screen at each key it hands out;
 * the others use the plain TestProgram. Text is read by row and column counted from 1, while
 * pixels count from 0 with 14 lines to a row, so row 23 starts at y = 22 * 14.
 */
#include "core/prompts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/station_table.h"
#include "core/text.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace core {
namespace {

using core::PadTo;
using vorntest::kWhiteInk;
using vorntest::RowText;

// A headless platform that keeps a copy of the screen each time it hands out a key, so that a
// test sees what a prompt showed while it waited.
class PeekingPlatform : public platform::HeadlessPlatform {
 public:
  PeekingPlatform(const std::filesystem::path& dir)
      : HeadlessPlatform(dir, std::make_unique<platform::ManualClock>()) {
    SetMode(9);
  }
  std::vector<std::string> keys;
  std::vector<core::Raster> seen;

 protected:
  std::string ReadDeviceKey() override {
    // An empty string means that no key is waiting. Such a poll takes no snapshot, so seen grows
    // by exactly one for each key consumed.
    if (keys.empty()) return {};
    seen.push_back(Screen());
    std::string key = keys.front();
    keys.erase(keys.begin());
    return key;
  }
};

struct Peeking {
  // The order of these members matters: the directory must exist before the platform is built on
  // it, and the platform before the program.
  vorntest::TestProgram files;  // only for its temporary program directory
  PeekingPlatform platform{files.dir()};
  Program program{platform};
  Peeking() { core::SizeTables(program); }
  void Type(const std::string& text) {
    for (char c : text) platform.keys.emplace_back(1, c);
  }
};

TEST(Prompts, AnEmptyLineKeepsTheCallersDefault) {
  Peeking t;
  t.Type("\r");
  std::string answer = "OLD", prompt = "XMIT power in watts [10]";
  double number = 3;
  core::PromptInput(t.program, answer, number, prompt);
  EXPECT_EQ(answer, "");
  // An empty line replaces the answer but leaves the number alone, so a caller puts its default in
  // the number beforehand.
  EXPECT_EQ(number, 3);
  EXPECT_EQ(prompt, "");
  ASSERT_EQ(t.platform.seen.size(), 1u);
  EXPECT_EQ(RowText(t.platform.seen[0], 23, kWhiteInk), PadTo(" XMIT power in watts [10]? _", 80));
  // Afterwards the prompt row is blank again and its frame is in the background colour.
  EXPECT_EQ(RowText(t.platform.Screen(), 23, kWhiteInk), std::string(80, ' '));
  EXPECT_EQ(t.platform.Screen().PixelAt(0, 22 * 14), 0);
}

TEST(Prompts, ALineGoesUpperCasedIntoTheAnswerWithItsValue) {
  Peeking t;
  t.Type("2.5 db\r");
  std::string answer, prompt = "Gain";
  double number = 7;
  core::PromptInput(t.program, answer, number, prompt);
  EXPECT_EQ(answer, "2.5 DB");
  // The prompt string doubles as an output: it comes back with the line as typed, while the answer
  // is upper-cased.
  EXPECT_EQ(prompt, "2.5 db");
  EXPECT_EQ(number, 2.5);
  // While the line was read: the yellow frame, and the rule at the end of the answer field.
  const core::Raster& during = t.platform.seen.back();
  // The last snapshot was taken as Enter was handed out, so it shows the whole typed line. The
  // reference points into seen, which may reallocate when more keys are read, so it must not be
  // used after the next prompt.
  EXPECT_EQ(during.PixelAt(0, 22 * 14 + 6), 14);
  EXPECT_EQ(during.PixelAt(639, 22 * 14), 14);
  // The rule's place depends on the prompt's length: "Gain" has 4 characters of 8 pixels, so it
  // stands at 32 + 184 = 216.
  EXPECT_EQ(during.PixelAt(8 * 4 + 184, 22 * 14 + 6), 8);
  EXPECT_EQ(RowText(during, 23, kWhiteInk).substr(0, 14), " Gain? 2.5 db_");

  t.Type("north\r");
  core::PromptInput(t.program, answer, number, prompt);
  EXPECT_EQ(answer, "NORTH");
  // Text without a leading number sets the value to 0; only an empty line would have kept the 2.5.
  EXPECT_EQ(number, 0);
}

TEST(Prompts, AnXAnswerOnlyShowsThePrompt) {
  Peeking t;
  t.Type("a");
  std::string answer = "X", prompt = "Saving Config to \\CFIGQEL.VOR...";
  double number = 1;
  // An answer of "X" on entry asks for display only. The row and its frame stay up after the call,
  // without the "? _" of a real question.
  core::PromptInput(t.program, answer, number, prompt);
  EXPECT_EQ(answer, "X");
  EXPECT_EQ(t.platform.keys.size(), 1u);  // nothing was read
  EXPECT_EQ(RowText(t.platform.Screen(), 23, kWhiteInk),
            PadTo(" Saving Config to \\CFIGQEL.VOR...", 80));
  EXPECT_EQ(t.platform.Screen().PixelAt(0, 22 * 14 + 6), 14);
}

TEST(Prompts, AskKeyWithHAsksForAnyKey) {
  Peeking t;
  t.Type("a");
  std::string key;
  core::AskKey(t.program, key, "H");
  // The key is upper-cased, and the same value goes to the caller, MenuAnswer and LastKey.
  EXPECT_EQ(key, "A");
  EXPECT_EQ(t.program.core.MenuAnswer, "A");
  EXPECT_EQ(t.program.stations.LastKey, "A");
  EXPECT_EQ(RowText(t.platform.seen[0], 25, kWhiteInk),
            PadTo(" Hit any key to continue... ? _", 80));
  EXPECT_EQ(t.platform.seen[0].PixelAt(320, 24 * 14), 14);
  EXPECT_EQ(RowText(t.platform.Screen(), 25, kWhiteInk), std::string(80, ' '));
  EXPECT_EQ(t.platform.Screen().PixelAt(320, 24 * 14), 0);
}

TEST(Prompts, WaitKeyGivesEmptyForEnterAndTimeOutAndKeepsScanCodes) {
  vorntest::TestProgram t;
  std::string key = "junk";
  t.Keys({"ENTER", "ALT-F"});
  core::WaitKey(t.program(), key);
  // Enter and a time-out both give an empty key, so a caller cannot tell them apart by it.
  EXPECT_EQ(key, "");
  core::WaitKey(t.program(), key);
  EXPECT_EQ(key, core::ExtendedKey(core::LetterScanCode('F')));
  // An extended key whose scan code is a lower-case letter stays what it is.
  t->platform.PushKeys({core::ExtendedKey('h')});
  core::WaitKey(t.program(), key);
  EXPECT_EQ(key, core::ExtendedKey('h'));
  t.Keys({"F1"});
  core::WaitKey(t.program(), key);
  EXPECT_EQ(key, core::ExtendedKey(core::scan::kF1));

  // No key for 30 seconds: nothing, and what the second port's device sent meanwhile is gone.
  auto gps = t.FakeCom("COM2");
  t->radio.Port2Device = std::make_unique<vorntest::FakePort>(gps);
  // The test keeps its own hold on the fake port's data, so it can see below that the wait has
  // drained the input.
  gps->input = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
  double before = t->platform.Elapsed();
  key = "junk";
  core::WaitKey(t.program(), key);
  EXPECT_EQ(key, "");
  EXPECT_EQ(t->stations.LastKey, "");
  EXPECT_GT(t->platform.Elapsed() - before, 30);
  EXPECT_LT(t->platform.Elapsed() - before, 31);
  EXPECT_EQ(gps->input, "");
}

TEST(Prompts, MessageRowsPadOrCutTheirText) {
  vorntest::TestProgram t;
  auto& screen = t.screen();
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += static_cast<char>('A' + i % 26);
  core::ShowTopLine(t.program(), sixty, 10);
  // The text has 43 cells from column 12, then a blank. Character 44 of the sample is "R", so a
  // cut one place too late would show.
  EXPECT_EQ(RowText(screen, 1, kWhiteInk).substr(11, 44), sixty.substr(0, 43) + " ");
  EXPECT_EQ(screen.PixelAt(85, 0), 10);
  EXPECT_EQ(screen.PixelAt(434, 5), 10);

  core::ShowNotice(t.program(), "Paused - Sending CW and more", 14);
  EXPECT_EQ(RowText(screen, 1, kWhiteInk).substr(60), "Paused - Sending CW ");
  EXPECT_EQ(screen.PixelAt(436, 5), 14);
  EXPECT_EQ(screen.PixelAt(639, 14), 14);

  // (The texts start with a blank: the frame's edge crosses the first cell.)
  core::ShowHelpLine(t.program(), " help", 12);
  EXPECT_EQ(RowText(screen, 24, kWhiteInk), PadTo(" help", 80));
  EXPECT_EQ(screen.PixelAt(100, 23 * 14), 12);
  // The text is 90 characters long, so the cut at 80 drops exactly the z's.
  std::string wide = " " + std::string(78, 'x') + " " + std::string(10, 'z');
  core::ShowStatusLine(t.program(), wide, 9);
  EXPECT_EQ(RowText(screen, 25, kWhiteInk), wide.substr(0, 80));
  EXPECT_EQ(screen.PixelAt(100, 24 * 14), 9);

  // A dozing screen takes only the status row.
  t->core.ScreenDozing = true;
  // These texts differ from the ones already on screen, so an unchanged row shows that the call
  // drew nothing.
  core::ShowTopLine(t.program(), "top", 10);
  core::ShowNotice(t.program(), "note", 10);
  core::ShowHelpLine(t.program(), "other help", 12);
  core::ShowStatusLine(t.program(), " status", 9);
  EXPECT_EQ(RowText(screen, 1, kWhiteInk).substr(60), "Paused - Sending CW ");
  EXPECT_EQ(RowText(screen, 24, kWhiteInk), PadTo(" help", 80));
  EXPECT_EQ(RowText(screen, 25, kWhiteInk), PadTo(" status", 80));
}

TEST(Prompts, PageRangeChoosesThePageAndShowsItsCounter) {
  // The page holds 16 entries here, and last is one past the final entry. A first of -1 asks for
  // the last page: 40 / 16 = 2 whole pages, so it starts at 32. A first beyond the count, such as
  // 48 of 40, goes back to 0, but one equal to the count stays and gives an empty range, as with
  // 17 of 17. The counter shows only when the count exceeds one page.
  struct Case {
    int first, count;
    int want_first, want_last;
    const char* counter;  // at row 5, column 70; "" when there is none
  } cases[] = {
      {0, 40, 0, 16, "Pg 1 of 3"},
      {16, 40, 16, 32, "Pg 2 of 3"},
      {48, 40, 0, 16, "Pg 1 of 3"},
      {-1, 40, 32, 40, "Pg 3 of 3"},
      {0, 10, 0, 10, ""},
      {-1, 16, 16, 16, ""},
      {17, 17, 17, 17, "Pg 2 of 2"},
  };
  for (const auto& c : cases) {
    vorntest::TestProgram t;
    int first = c.first, last = -7;
    core::PageRange(t.program(), first, c.count, last);
    EXPECT_EQ(first, c.want_first) << c.first << " of " << c.count;
    EXPECT_EQ(last, c.want_last) << c.first << " of " << c.count;
    EXPECT_EQ(core::RTrim(RowText(t.screen(), 5, kWhiteInk).substr(69)), c.counter);
    EXPECT_EQ(t->core.CursorRow, 6);
    EXPECT_EQ(t->core.CursorCol, 1);
  }
  vorntest::TestProgram tall;
  tall->core.ScreenRows = 43;
  // The page is nine rows shorter than the screen: 43 - 9 = 34. The last page of 40 then starts at
  // 34.
  EXPECT_EQ(core::PageSize(tall.program()), 34);
  int first = -1, last = 0;
  core::PageRange(tall.program(), first, 40, last);
  EXPECT_EQ(first, 34);
  EXPECT_EQ(last, 40);
}

TEST(Prompts, ThePageFrameAndTheListFooter) {
  vorntest::TestProgram t;
  auto& screen = t.screen();
  // Leftover drawing that ShowPage must wipe; the pixel at (300, 110) lies inside it.
  screen.FillBox(0, 100, 639, 120, 4);
  core::ShowPage(t.program(), "POS", 9, 1);
  EXPECT_EQ(t->core.CurPage, "POS");
  EXPECT_EQ(screen.PixelAt(300, 110), 0);
  // The title frame is two nested boxes: the outer one in the first colour, the inner one five
  // pixels further in, in the second.
  EXPECT_EQ(screen.PixelAt(0, 0), 9);
  EXPECT_EQ(screen.PixelAt(639, 32), 9);
  EXPECT_EQ(screen.PixelAt(5, 5), 1);
  EXPECT_EQ(screen.PixelAt(634, 27), 1);
  EXPECT_EQ(screen.PixelAt(300, 33), 0);
  EXPECT_EQ(t->core.CursorRow, 2);
  EXPECT_EQ(t->core.CursorCol, 3);

  // The argument is the colour of the hint row's frame, and 0 leaves that row blank. The status
  // row with the menus is drawn in colour 12 here.
  core::ListFooter(t.program(), 0);
  EXPECT_EQ(RowText(screen, 24, kWhiteInk), std::string(80, ' '));
  EXPECT_EQ(RowText(screen, 25, kWhiteInk),
            " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  | MENUS: Cntrls File Input Map Ops WX @Setup  ");
  EXPECT_EQ(screen.PixelAt(200, 24 * 14), 12);
  core::ListFooter(t.program(), 11);
  EXPECT_EQ(RowText(screen, 24, kWhiteInk),
            PadTo(" Move cursor down and hit ENTER for more options. ", 80));
  EXPECT_EQ(screen.PixelAt(200, 23 * 14), 11);
}

}  // namespace
}  // namespace core
