// Lines of any length and content leave every table consistent, and full tables drop their
// oldest entries.

#include <random>

#include "decode_fixture.h"
#include "invariants.h"

namespace vorntest {
namespace {

// Feeds malformed, random and very many lines, and looks after each one for inconsistent tables or
// a changed own record. One test uses hand-picked lines, the next builds lines from pieces of
// valid packets so that they get deeper into the decoder than pure noise would. The last two
// overfill the tables and check which entries remain.
class Robustness : public DecodeTest {
 protected:
  // A failed ASSERT leaves just this function, not the test that called it, so a caller that wants
  // to stop must ask HasFatalFailure itself. The message gives the line's length since its bytes
  // may be unprintable.
  void FeedChecked(const std::string& line) {
    Feed(line);
    std::string fault = TableFault(p);
    ASSERT_EQ(fault, "") << "after line of " << line.size() << " bytes";
    ASSERT_EQ(p.core.Stations[0], kOwnRecord);
  }
};

TEST_F(Robustness, OddLinesLeaveTheTablesConsistent) {
  // Built with an explicit length, because a string made from a plain literal would end at the
  // zero byte.
  const std::string nul(1, '\0');
  const std::vector<std::string> lines = {
      "",
      ":",
      ":::::::::::",
      ">",
      "W1ABC>",
      "W1ABC>APVORN:",
      "W1ABC>APVORN:" + nul + nul + nul,
      nul + nul + "W1ABC>APVORN:!3859.12N/07629.45W>" + nul,
      "W1ABC>APVORN:\x01\x02\x03\x1b[2J\a\a\a",
      "W1ABC>APVORN:\xff\xfe\xfd\x80\x81 high bytes \xe9",
      "\xffW1ABC>APVORN:>after a high byte",
      "W1ABC>APVORN no colon at all but a long line that keeps going on and on",
      ":W1ABC>APVORN:>colon first",
      "W1ABC>APVORN:" + std::string(100000, 'x'),
      std::string(5000, '\x01') + "W1ABC>APVORN:>after junk",
      "A1AAA>APVORN:}B1BBB>APVORN,X:}C1CCC>APVORN,Y:}D1DDD>APVORN,Z:!3859.12N/07629.45W>deep",
      "A1AAA>APVORN:}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}}",
      "W1ABC>APVORN:;" + nul + "OBJ" + nul + "   *221200z3859.12N/07629.45W>x",
      "W1ABC>APVORN:)" + std::string(60, 'I') + "!3859.12N/07629.45W>x",
      "W1ABC>APVORN:)!",
      "W1ABC>APVORN:;",
      "W1ABC>APVORN:;OBJECT1  *",
      "W1ABC>APVORN:`",
      "W1ABC>S3PU5Z:`\x01\x02\x03\x04\x05\x06\x07\x08",
      "W1ABC>" + nul + nul + nul + nul + nul + nul + ":`r(:nPb>/",
      "W1ABC>APVORN:!" + std::string(20, '\xff'),
      "W1ABC>APVORN:![FM18LV]",
      "W1ABC>APVORN:[\xff\xff\x39\x39\xff\xff]",
      "W1ABC>APVORN:]x[",
      "W1ABC>" + nul + ":]x[",
      "W1ABC>APVORN:DX de ",
      "W1ABC>APVORN:?VORN?" + std::string(30, '9'),
      "W1ABC>APVORN::N0CALL   :?VORNH",
      "W1ABC>APVORN::N0CALL   :?VORND",
      "W1ABC>APVORN::N0CALL   :?VORNT",
      "W1ABC>APVORN:\x1d",
      "W1ABC>APVORN:_",
      "W1ABC>APVORN:$GPGGA,",
      "W1ABC>APVORN:#123456789012345",
      "W1ABC>APVORN,DIGI,BOX:>box",
      "W1ABC>APVORN,\xff\xff\xff\xff,BOX:>box",
      "*** CONNECTED to W1ABC",
  };
  for (const auto& line : lines) FeedChecked(line);
}

TEST_F(Robustness, RandomLinesLeaveTheTablesConsistent) {
  // The fixed seed lets the same build repeat the same lines, so a failure can be reproduced.
  std::mt19937 random(20261222);
  const std::vector<std::string> pieces = {
      "W1ABC",  "K2XYZ-9",  ">",           ",",       ":",         "*",      "}",
      "APVORN",   "S3PU5Z",   "WIDE1-1",     "!",       "=",         "@",      "/",
      ";",      ")",        "_",           "-",       "`",         "'",      "[",
      "]",      "3859.12N", "/07629.45W>", "221200z", "OBJECT1  ", "?VORN?", ":N0CALL   :",
      "DX de ", "Ping! ",   "BOX",         "GATE",    "{",         "T#",     std::string(1, '\0'),
      "\x1d",   "\xff",     " ",           "0A1F",    "FM18LV"};
  for (int n = 0; n < 20000; ++n) {
    std::string line;
    int parts = static_cast<int>(random() % 14);
    for (int i = 0; i < parts; ++i) line += pieces[random() % pieces.size()];
    // About one line in eight also gets a run of 0 to 199 copies of one random byte, zero and high
    // bytes included.
    if (random() % 8 == 0) line += std::string(random() % 200, static_cast<char>(random()));
    FeedChecked(line);
    if (HasFatalFailure()) return;
  }
}

TEST_F(Robustness, FullStationTableDropsTheOldest) {
  for (int i = 0; i < 200; ++i)
    FeedChecked("S" + std::to_string(1000 + i) + ">APVORN:!3859.12N/07629.45W>n");
  // Of S1000 to S1199 the newest 95 remain, 1199 - 94 = 1105 being the oldest of them. Slot 1
  // holds the oldest and slot 95 the newest.
  EXPECT_EQ(p.core.StationCount, 95);
  EXPECT_EQ(core::Left(p.core.Stations[1], 9), "S1105    ");
  EXPECT_EQ(core::Left(p.core.Stations[95], 9), "S1199    ");
}

TEST_F(Robustness, FullHeardAndStatusListsDropTheOldest) {
  for (int i = 0; i < 150; ++i) FeedChecked("S" + std::to_string(1000 + i) + ">APVORN:>status");
  EXPECT_EQ(p.core.HeardCount, 95);
  EXPECT_EQ(p.core.StatusCount, 95);
  EXPECT_EQ(p.core.Heard[95], R("S1149     221200 >status"));
  // By the same reckoning 1149 - 94 = 1055 is the oldest status line left after 150 stations.
  EXPECT_EQ(core::Left(p.core.StatusLines[1], 5), "S1055");
}

}  // namespace
}  // namespace vorntest
