// Own lines: entering and numbering, sequential delivery with retries that back off until the
// acknowledgement, lines never sent, erasing and freeing space.

#include "messaging/outgoing.h"

#include <gtest/gtest.h>

#include "messaging/incoming.h"
#include "messaging/messaging_fixture.h"

namespace {

using core::Mid;
using vorntest::MessagingTest;

// Drives the outgoing message code through a fake TNC: lines are stored with AddOut or typed
// through EnterMessage, SendMessages writes what is due, and Sent reads the packets back and
// empties the buffer, so a check sees just what went out since the last one. The clock is manual,
// so a retry needs a Wait and another Send. Stored lines count from 1 and have fixed columns: path
// prefix in 1-3, addressee in 4-12, a colon in 13, then text, brace and number. Keys must be
// queued before the call that reads them.
class OutgoingTest : public MessagingTest {
 protected:
  // "S" or F2 ("F2") with the keys that answer its prompts.
  void Enter(const std::string& key, const std::vector<std::string>& keys) {
    t.Keys(keys);
    // F2 is two bytes starting with a NUL, so the length must be given; from the bare literal the
    // string would come out empty.
    p.stations.LastKey = key == "F2" ? std::string("\0<", 2) : key;
    messaging::EnterMessage(p);
  }
  void Send() { messaging::SendMessages(p, ""); }
  std::vector<std::string> Typed(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.push_back(std::string(1, c));
    keys.push_back("ENTER");
    return keys;
  }
  std::vector<std::string> Answers(const std::string& to, const std::string& text) {
    auto keys = Typed(to);
    auto more = Typed(text);
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  }
  const std::string& Out(int i) { return p.config.OutLines[static_cast<size_t>(i)]; }
};

TEST_F(OutgoingTest, LinesToOneStationGoOutOneAfterTheOther) {
  AddOut("To Q3EAS    :first line    {1");
  AddOut("To Q3EAS    :second line   {2");
  AddOut("To Q3ANN    :to another    {3");
  Send();
  EXPECT_EQ(Sent(), (std::vector<std::string>{":Q3EAS    :first line    {1",
                                              ":Q3ANN    :to another    {3"}));
  EXPECT_TRUE(p.messaging.MsgsPending);
  // Retries back off from 8 s: about 15, 26, 43 ... seconds apart, never sooner.
  double last = p.platform.Seconds();
  std::vector<double> gaps;
  // One-second steps catch each retry to the second. The four gaps add up to about 155 s, or 202 s
  // if each runs 30 percent long, so 400 steps are enough and still end the loop if retries stop.
  for (int step = 0; step < 400 && gaps.size() < 4; ++step) {
    Wait(1);
    Send();
    for (const auto& packet : Sent())
      if (packet.find("first") != std::string::npos) {
        gaps.push_back(p.platform.Seconds() - last);
        last = p.platform.Seconds();
      }
  }
  ASSERT_EQ(gaps.size(), 4u);
  const double expected[] = {15, 26, 43, 71};
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 0.3 * expected[i]);

  // No Send follows: decoding the acknowledgement itself releases the next line to that station.
  Feed("Q3EAS>APVORN::N0CALL-9 :ack1");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :second line   {2"});
  EXPECT_EQ(Mid(Out(1), 13, 6), "*ACK* ");
  // The acknowledged line is never sent again.
  for (int step = 0; step < 1000; ++step) {
    Wait(1);
    Send();
    for (const auto& packet : Sent()) EXPECT_EQ(packet.find("first"), std::string::npos);
  }
}

TEST_F(OutgoingTest, WeatherServiceLinesDoNotWaitForEachOtherAndLogLinesAreNeverSent) {
  AddOut("To NWS-WARN :211800z,TORNADO,MD_KENT{4");
  AddOut("To NWS-WARN :211800z,TORNADO,MD_TALBOT{5");
  AddOut("To LOG      :note to self    {6");
  AddOut("To MSG      :note to self    {7");
  Send();
  EXPECT_EQ(Sent(), (std::vector<std::string>{":NWS-WARN :211800z,TORNADO,MD_KENT{4",
                                              ":NWS-WARN :211800z,TORNADO,MD_TALBOT{5"}));
  // Space is freed from the LOG line first.
  p.stations.LastKey = "S";
  // No key is queued, so nothing may be asked: with "S" as the last key a line is given up at once
  // and 99 reports it. LOG was third, so MSG moves from 4 to 3.
  EXPECT_EQ(messaging::EraseOutgoing(p), 99);
  EXPECT_EQ(p.config.OutCount, 3);
  EXPECT_EQ(Mid(Out(3), 4, 3), "MSG");
}

TEST_F(OutgoingTest, APathPrefixSendsOverThatSavedPath) {
  p.config.PathTable[1] = core::PadTo("W3 VIA WIDE3-3", 64);
  AddOut("W3 Q3ANN    :over W3     {1");
  Send();
  // Read raw instead of through Sent, because the path command must come before the packet; after
  // it, the packet would have gone out over the old path.
  const std::string written = com1->written;
  const size_t path = written.find(p.radio.UnprotoCommand + " VIA WIDE3-3");
  ASSERT_NE(path, std::string::npos);
  EXPECT_LT(path, written.find(":Q3ANN    :over W3     {1"));
  EXPECT_EQ(p.radio.TncPath, " VIA WIDE3-3");
  // A line with "To " goes out over the main path again.
  AddOut("To Q3EAS    :main path   {2");
  Send();
  EXPECT_EQ(p.radio.TncPath, " VIA WIDE");
}

TEST_F(OutgoingTest, TransmissionOffSendsOnlyWhenForced) {
  AddOut("To Q3EAS    :first line    {1");
  p.core.XmtEnabled = 0;
  Send();
  EXPECT_TRUE(Sent().empty());
  p.stations.LastKey = "X";
  Send();
  EXPECT_EQ(Sent().size(), 1u);
  // A forced send does not back off: the line is still due.
  p.stations.LastKey.clear();
  p.core.XmtEnabled = -1;
  Send();
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(OutgoingTest, BulletinsAreSentToAllAndEnteredInTheBulletinList) {
  AddOut("To BLN1     :Net tonight 2000{8");
  AddOut("To BLN1     :Second bulletin {9");
  AddOut("To Q3EAS    :a message       {10");
  // "B" limits the pass to bulletins, so the message to Q3EAS stays behind; the second bulletin
  // has the same addressee and waits.
  messaging::SendMessages(p, "B");
  EXPECT_EQ(Sent(), std::vector<std::string>{":BLN1     :Net tonight 2000{8"});
  ASSERT_EQ(p.stations.BulletinCount, 1);
  EXPECT_EQ(core::RTrim(p.stations.BulletinLines[1]), "N0CALL-9>BN1:Net tonight 2000");
}

TEST_F(OutgoingTest, EnteringNumbersTheLinesAndRestartsOnANewAddressee) {
  Enter("S", Answers("q3eas", "hello there"));
  ASSERT_EQ(p.config.OutCount, 1);
  EXPECT_EQ(Out(1), "To Q3EAS    :hello there{0");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :hello there{0"});
  EXPECT_EQ(core::RTrim(p.core.StatusLines[p.core.StatusCount]),
            ">Q3EAS    " + p.core.LocalStamp + ":hello there{0");
  // ENTER keeps the previous addressee and the numbering goes on; a short line gets four
  // blanks before its number.
  Enter("S", Answers("", "second"));
  EXPECT_EQ(Out(2), "To Q3EAS    :second    {1");
  Enter("S", Answers("Q3ANN/w3", "over the saved path"));
  EXPECT_EQ(Out(3), "W3 Q3ANN    :over the saved path{0");
  // Numbers have at most two digits: 99 is still used, then the count wraps to 0.
  p.messaging.MsgNumber = 99;
  Enter("S", Answers("", "last number"));
  EXPECT_EQ(Out(4), "W3 Q3ANN    :last number{99");
  EXPECT_EQ(p.messaging.MsgNumber, 0);
  // A digit copies that line's text, to which more may be typed.
  auto copy = Answers("Q3COL", "2");
  copy.push_back("ENTER");
  Enter("S", copy);
  // The path prefix stays with a newly typed addressee.
  EXPECT_EQ(Out(5), "W3 Q3COL    :second    {0");
  Enter("S", {"ENTER", "3", "ENTER", "!", "ENTER"});
  EXPECT_EQ(Out(6), "W3 Q3COL    :over the saved path!{1");
  // An empty text cancels the line.
  Enter("S", Answers("Q3EAS", ""));
  EXPECT_EQ(p.config.OutCount, 6);
  EXPECT_TRUE(Out(7).empty());
}

TEST_F(OutgoingTest, BulletinAddresseesAdvanceToTheNextIdentifier) {
  struct Case {
    char from, to;
  } cases[] = {{'3', '4'}, {'9', 'A'}, {'A', 'B'}, {'Z', '0'}};
  for (const auto& c : cases) EXPECT_EQ(messaging::NextBulletinId(c.from), c.to) << c.from;

  Enter("S", Answers("BLN3", "first bulletin"));
  Enter("S", Answers("", "next bulletin"));
  EXPECT_EQ(Mid(Out(2), 1, 13), "To BLN4     :");
  // The default addressee comes from the last stored line, so changing that line sets up the wrap
  // from Z to 0.
  p.config.OutLines[2] = "To BLNZ     :next bulletin    {1";
  Enter("S", Answers("", "after Z"));
  EXPECT_EQ(Mid(Out(3), 1, 13), "To BLN0     :");
}

TEST_F(OutgoingTest, AReplyGoesToTheLastSenderAndAnAutomaticAnswerLineMakesWay) {
  AddOut("To REPLY    :Away from the radio{0");
  Feed("Q3EAS>APVORN::N0CALL-9 :are you there?{4");
  // Discards what the incoming message set off, so the last check sees the reply alone.
  Sent();
  Enter("F2", Typed("back now"));
  ASSERT_EQ(p.config.OutCount, 1);
  EXPECT_EQ(Out(1), "To Q3EAS    :back now{0");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :back now{0"});
}

TEST_F(OutgoingTest, ErasingAsksOffTheMessagesPageAndAFullPageRefusesNewLines) {
  AddOut("To Q3EAS    :first line    {1");
  AddOut("To Q3ANN    :second line   {2");
  p.core.CurPage = " MP";
  p.stations.LastKey = "E";
  t.Keys(Typed("1"));
  EXPECT_EQ(messaging::EraseOutgoing(p), 0);
  ASSERT_EQ(p.config.OutCount, 1);
  EXPECT_EQ(Mid(Out(1), 4, 5), "Q3ANN");
  // A number beyond the lines erases nothing.
  t.Keys(Typed("7"));
  messaging::EraseOutgoing(p);
  EXPECT_EQ(p.config.OutCount, 1);

  // With 21 incoming lines beside the one outgoing line the page counts as full. No keys are
  // queued because the refusal comes before the first prompt.
  p.config.InCount = 21;
  Enter("S", {});
  EXPECT_EQ(p.config.OutCount, 1);
  EXPECT_EQ(core::RTrim(t.RowText(p.core.ScreenRows - 1, {.frame_colour = 12})),
            " *** MESSAGE buffer full!");
  // An acknowledged line makes room.
  core::SetMid(p.config.OutLines[1], 13, "*ACK* ");
  Enter("S", Answers("Q3EAS", "now there is room"));
  // The count stays at 1 because the new line takes the place of the acknowledged one.
  ASSERT_EQ(p.config.OutCount, 1);
  EXPECT_EQ(Mid(Out(1), 14, 17), "now there is room");
}

}  // namespace
