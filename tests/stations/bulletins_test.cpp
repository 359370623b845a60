// The bulletin list: sorted keys, repeats, replacement in place, a full list, bulletin groups,
// and the page.

#include "stations/bulletins.h"

#include <gtest/gtest.h>

#include "core/program.h"
#include "core/text.h"
#include "stations/station_fixture.h"

namespace stations {
namespace {

using core::RTrim;

// Feeds bulletins through AddBulletin as received lines, then reads back the stored list, the tone
// log and the status log.
class BulletinsTest : public StationFixture {
 protected:
  // A received bulletin: the addressee from column 2, the text after the colon at 11.
  void Receive(const std::string& sender, const std::string& addressee, const std::string& text) {
    // The padding to 9 keeps the second colon at column 11 for short addressees such as BLN1.
    std::string line = ":" + core::PadTo(addressee, 9) + ":" + text;
    AddBulletin(tp.program(), line, 1, core::PadTo(sender, 9), addressee);
  }
  // Lists count from 1, and trimming lets the expected strings omit trailing blanks.
  std::string Line(int i) { return RTrim(tp->stations.BulletinLines[static_cast<size_t>(i)]); }
  size_t Tones() { return tp->platform.ToneLog().size(); }
  // Returned by reference so that a test can empty the list by assigning 0; the stored lines
  // themselves stay as they were.
  int& Count() { return tp->stations.BulletinCount; }
};

TEST_F(BulletinsTest, KeptSortedRepeatsIgnoredAndANewTextReplacesInPlace) {
  Receive("Q3EOC", "BLN2", "Shelter drill Saturday{4");
  size_t after_first = Tones();
  EXPECT_GT(after_first, 0u);  // "QST"
  Receive("Q3EOC", "BLN1", "ARES net Tuesdays");
  Receive("Q3ANNAPOLS", "BLN1", "Long sender");
  ASSERT_EQ(Count(), 3);
  // The part before the colon is 12 characters wide: nine of the sender and ">" leave room for
  // two, so BLN1 shrinks to B1.
  EXPECT_EQ(Line(1), "Q3ANNAPOL>B1:Long sender");
  EXPECT_EQ(Line(2), "Q3EOC> BLN1 :ARES net Tuesdays");
  EXPECT_EQ(Line(3), "Q3EOC> BLN2 :Shelter drill Saturday");
  // "QST" sounds at most once in 10 seconds.
  EXPECT_EQ(Tones(), after_first);
  EXPECT_TRUE(tp->messaging.NewBulletin);

  tp->messaging.NewBulletin = false;
  const int logged = tp->core.StatusCount;
  // Only the number after "{" differs from the first reception, so this counts as a repeat: no log
  // line, no new-bulletin flag.
  Receive("Q3EOC", "BLN2", "Shelter drill Saturday{5");
  EXPECT_EQ(tp->core.StatusCount, logged);
  EXPECT_FALSE(tp->messaging.NewBulletin);

  // Eleven seconds outlast the 10-second tone limit, so silence after the next bulletin comes from
  // the replacement and not from the limit.
  tp->platform.Pause(11);
  size_t before = Tones();
  Receive("Q3EOC", "BLN1", "ARES net moved to Wednesday");
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Line(2), "Q3EOC> BLN1 :ARES net moved to Wednesday");
  EXPECT_EQ(Tones(), before);  // a replacement is not announced
  EXPECT_EQ(tp->core.StatusCount, logged + 1);
  EXPECT_EQ(RTrim(tp->core.StatusLines[static_cast<size_t>(tp->core.StatusCount)]),
            "Q3EOC> BLN1      :ARES net moved to Wednesday");
}

TEST_F(BulletinsTest, AFullListDropsItsLastLineOrKeepsANewLastOneOut) {
  // Q3B00 to Q3B39 give 40 different keys, already in sorted order.
  for (int i = 0; i < 40; ++i) Receive("Q3B" + core::TwoDigits(i), "BLN1", "text");
  ASSERT_EQ(Count(), 40);
  Receive("Q3Z", "BLN1", "sorts after all");
  EXPECT_EQ(Count(), 40);
  EXPECT_EQ(Line(40), "Q3B39> BLN1 :text");
  EXPECT_EQ(Line(41), "Q3Z> BLN1   :sorts after all");  // the scratch slot
  Receive("Q3A", "BLN1", "sorts first");
  EXPECT_EQ(Count(), 40);
  EXPECT_EQ(Line(1), "Q3A> BLN1   :sorts first");
  EXPECT_EQ(Line(40), "Q3B38> BLN1 :text");
}

TEST_F(BulletinsTest, GroupBulletinsNeedAWantedGroup) {
  // An empty group list lets every group in, and plain BLN1 passes whatever the list holds. WX
  // also admits the longer group WXN.
  struct Case {
    const char* groups;
    const char* addressee;
    bool stored;
  } cases[] = {{"", "BLN1WX", true},     {"", "BLN1SKY", true},        {"WX", "BLN1WX", true},
               {"WX", "BLN1SKY", false}, {"SKY, WX", "BLN2WXN", true}, {"WX", "BLN1", true}};
  for (const auto& c : cases) {
    Count() = 0;
    tp->config.BulletinGroups = c.groups;
    Receive("Q3EOC", c.addressee, "group news");
    EXPECT_EQ(Count(), c.stored ? 1 : 0) << c.groups << " " << c.addressee;
  }
  EXPECT_EQ(Line(1), "Q3EOC> BLN1 :group news");
  Count() = 0;
  tp->config.BulletinGroups.clear();
  Receive("Q3EOC", "BLN1WX", "group news");
  // A group bulletin's key drops "BLN" and puts the rest, 1WX, right after ">".
  EXPECT_EQ(Line(1), "Q3EOC>1WX   :group news");
}

TEST_F(BulletinsTest, ThePageSeparatesSendersAndAltEEmptiesIt) {
  Receive("Q3EOC", "BLN1", "first");
  Receive("Q3EOC", "BLN2", "second");
  Receive("Q3ANN", "BLN1", "third");
  tp->messaging.NewBulletin = true;
  ShowBulletins(tp.program());
  EXPECT_EQ(tp->core.CurPage, "BLTN");
  EXPECT_FALSE(tp->messaging.NewBulletin);
  // Screen rows 4 to 9: senders in sorted order, with a blank row wherever the sender changes.
  const char* rows[] = {"", "Q3ANN> BLN1 :third", "", "Q3EOC> BLN1 :first", "Q3EOC> BLN2 :second",
                        ""};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(RTrim(tp.RowText(4 + i)), rows[i]) << 4 + i;
  EraseBulletins(tp.program());
  EXPECT_EQ(Count(), 0);
  // Row 5 held the Q3ANN bulletin, so a blank here shows that the screen was cleared along with
  // the count.
  EXPECT_EQ(RTrim(tp.RowText(5)), "");
}

}  // namespace
}  // namespace stations
