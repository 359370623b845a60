// Received messages: who they are for, storing and repeats, acknowledgements sent and
// received, the full table, group messages, the automatic answer and the traffic log.

#include "messaging/incoming.h"

#include <gtest/gtest.h>

#include "messaging/messaging_fixture.h"
#include "messaging/outgoing.h"

namespace {

using core::Mid;
using core::RTrim;
using vorntest::MessagingTest;

using IncomingTest = MessagingTest;

// The rules above and between the message lines run through the cells' top pixel rows.
constexpr vorntest::RowReading kRule{.frame_colour = 13};

TEST_F(IncomingTest, TheAddresseeDecidesWhetherAMessageIsStoredAndAcknowledged) {
  struct Case {
    const char* info;
    bool stored;
    const char* ack;  // "" none
  } cases[] = {
      {":N0CALL-9 :Are you on tonight?{3", true, ":Q3EAS    :ack3"},
      {":n0call-9 :lower case addressee{4", true, ":Q3EAS    :ack4"},
      {":N0CALL-9 :see you 7-8 pm, bring the DC-DC box{5", true, ":Q3EAS    :ack5"},
      {":N0CALL-7 :to the other SSID{6", true, ""},
      {":N0CALL   :to the plain call{7", true, ""},
      {":N0CALL-9 :no number here", true, ""},
      {":Q3ANN    :between others{8", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    int before = p.config.InCount;
    Feed(std::string("Q3EAS>APVORN,WIDE2-1:") + c.info);
    EXPECT_EQ(p.config.InCount, before + (c.stored ? 1 : 0));
    if (c.stored) {
      EXPECT_EQ(p.config.InMessages[p.config.InCount], "Q3EAS    " + Mid(c.info, 11));
      EXPECT_EQ(p.core.PacketTrace, "Msg:");
    }
    auto sent = Sent();
    if (*c.ack) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], c.ack);
    } else {
      EXPECT_TRUE(sent.empty()) << sent[0];
    }
  }
  // Every new message is logged as a status line, without the number.
  EXPECT_EQ(RTrim(p.core.StatusLines[1]), "Q3EAS     " + p.core.LocalStamp + ":Are you on tonigh");
}

TEST_F(IncomingTest, ARepeatIsCountedAndAcknowledgedAgainLater) {
  const std::string line = "Q3EAS>APVORN,WIDE2-1::N0CALL-9 :Good evening{7";
  Feed(line);
  Feed(line);
  EXPECT_EQ(p.config.InCount, 1);
  EXPECT_EQ(p.config.InDupCount[1], 1);
  EXPECT_EQ(p.core.PacketTrace.substr(0, 8), "DUPE[1] ");
  const std::vector<std::string> ack{":Q3EAS    :ack7"};
  auto first = Sent();
  EXPECT_EQ(first, std::vector<std::string>(2, ack[0]));
  // Housekeeping steps come about 5 s apart; the sixth resends.
  for (int step = 1; step <= 5; ++step) messaging::ResendLastAck(p);
  EXPECT_TRUE(Sent().empty());
  messaging::ResendLastAck(p);
  EXPECT_EQ(Sent(), ack);
  messaging::ResendLastAck(p);
  EXPECT_TRUE(Sent().empty());

  // A repeat that was never acknowledged is not acknowledged later either.
  Feed("Q3EAS>APVORN::N0CALL-7 :other SSID{8");
  Feed("Q3EAS>APVORN::N0CALL-7 :other SSID{8");
  for (int step = 1; step <= 7; ++step) messaging::ResendLastAck(p);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(IncomingTest, RepeatsBeyondThreeWarnThatTheAcksGetLost) {
  const std::string line = "Q3EAS>APVORN::N0CALL-9 :hello{1";
  for (int i = 0; i < 4; ++i) Feed(line);
  EXPECT_EQ(RTrim(t.RowText(p.core.ScreenRows - 1)), "");
  Feed(line);
  EXPECT_EQ(RTrim(t.RowText(p.core.ScreenRows - 1, {.frame_colour = 12})),
            " Your ACKS to Q3EAS     may not be routed correctly.  Check your digipeater path");
}

TEST_F(IncomingTest, AFullTableRejectsTheNextNewMessage) {
  for (int i = 1; i <= 4; ++i)
    Feed("Q3EAS>APVORN::N0CALL-9 :number " + std::to_string(i) + "{" + std::to_string(i));
  p.config.OutCount = 39 - p.config.InCount - 1;
  Sent();
  Feed("Q3EAS>APVORN::N0CALL-9 :still room{5");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :ack5"});
  EXPECT_EQ(p.config.InCount, 5);
  p.config.OutCount = 39 - p.config.InCount;
  Feed("Q3EAS>APVORN::N0CALL-9 :one too many{6");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :rej6"});
  EXPECT_EQ(p.config.InCount, 5);
}

TEST_F(IncomingTest, AcknowledgementsAndRejectionsOfOwnLines) {
  AddOut("To Q3EAS    :first line    {12");
  AddOut("To Q3EAS    :second line   {13");
  Feed("Q3EAS>APVORN::N0CALL-9 :rej12");
  EXPECT_EQ(Mid(p.config.OutLines[1], 13, 6), ":first");
  // The comparison is on the end of the line: "2" also names "{12".
  Feed("Q3EAS>APVORN::N0CALL-9 :ack2");
  EXPECT_EQ(Mid(p.config.OutLines[1], 13, 6), "*ACK* ");
  EXPECT_EQ(Mid(p.config.OutLines[2], 13, 6), ":secon");
  // The next line to the same station went out at once.
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3EAS    :second line   {13"});
  // An ack from another station, or a bare "ack", marks nothing.
  Feed("Q3ANN>APVORN::N0CALL-9 :ack13");
  Feed("Q3EAS>APVORN::N0CALL-9 :ack");
  EXPECT_EQ(Mid(p.config.OutLines[2], 13, 6), ":secon");
  EXPECT_EQ(p.config.InCount, 0);
}

TEST_F(IncomingTest, GroupMessagesAreStoredWithTheirGroupAndNeverAcknowledged) {
  Feed("Q3EOC>APVORN::QST      :Net starts at 2000{9");
  ASSERT_EQ(p.config.InCount, 1);
  EXPECT_EQ(p.config.InMessages[1], "QST:Q3EOC    :Net starts at 2000{9");
  EXPECT_TRUE(Sent().empty());
  // A reply to the newest message offers no group as addressee.
}

TEST_F(IncomingTest, TheAutomaticAnswerGoesToEveryMessageButAnotherAutomaticAnswer) {
  AddOut("To REPLY    :Away from the radio{0");
  Feed("Q3EAS>APVORN::N0CALL-9 :are you there?{4");
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{":Q3EAS    :ack4", ":Q3EAS    :AA:Away from the radio{0"}));
  Feed("Q3ANN>APVORN::N0CALL-9 :AA:Gone fishing{2");
  EXPECT_EQ(Sent(), std::vector<std::string>{":Q3ANN    :ack2"});
}

TEST_F(IncomingTest, TrafficBetweenOthersIsLoggedOnceWithTheWarningType) {
  auto& t = p.stations;
  Feed("Q3WX>APVORN::NWS-WARN :211800z,TORNADO,MD_KENT,MD_TALBOT{A1");
  ASSERT_EQ(t.TrafficIndex, 1);
  EXPECT_EQ(RTrim(t.TrafficLines[1]), "Q3WX>S-WARN!211800z,TORNADO,MD_KENT,MD_TALBOT{A1");
  Feed("Q3WX>APVORN::NWS-WARN :211800z,TORNADO,MD_KENT,MD_TALBOT{A1");
  EXPECT_EQ(t.TrafficIndex, 1);
  struct Case {
    const char* line;
    const char* entry;  // "" not logged
  } cases[] = {
      {"Q3WX>APVORN::NWS-WATCH:211900z,FLOOD,MD_ANNE", "Q3WX>-WATCH?211900z,FLOOD,MD_ANNE"},
      // The same text again is not logged, whoever it is for.
      {"Q3WX>APVORN::NWS-CANCL:211900z,FLOOD,MD_ANNE", ""},
      {"Q3WX>APVORN::NWS-CANCL:211905z,FLOOD,MD_ANNE", "Q3WX>-CANCL-211905z,FLOOD,MD_ANNE"},
      {"Q3ANN>APVORN::Q3EAS    :Yes, I will check in{12", "Q3ANN>Q3EAS:Yes, I will check in{12"},
      // The start of a logged text, or more than it, is another text.
      {"Q3ANN>APVORN::Q3EAS    :Yes, I will", "Q3ANN>Q3EAS:Yes, I will"},
      {"Q3ANN>APVORN::Q3EAS    :Yes, I will check in{12 2",
       "Q3ANN>Q3EAS:Yes, I will check in{12 2"},
      {"Q3EAS>APVORN::Q3ANN    :ack12", ""},
      {"Q3EAS>APVORN::Q3ANN    :ACK12", ""},
      {"Q3LONGCAL>APVORN::Q3ANN-12 :long calls", "Q3LONGCAL>2:long calls"},
      {"Q3E>APVORN::Q3ANN-12 :short calls", "Q3E>3ANN-12:short calls"},
  };
  for (const auto& c : cases) {
    int before = t.TrafficIndex;
    Feed(c.line);
    if (*c.entry) {
      EXPECT_EQ(RTrim(t.TrafficLines[t.TrafficIndex]), c.entry);
    } else {
      EXPECT_EQ(t.TrafficIndex, before) << c.line;
    }
  }
  // The ring wraps after the traffic-log size.
  t.TrafficSize = t.TrafficIndex;
  Feed("Q3ANN>APVORN::Q3EAS    :round again");
  EXPECT_EQ(t.TrafficIndex, 1);
  EXPECT_EQ(p.config.InCount, 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(IncomingTest, TheMessagesPageListsOwnLinesThenReceivedOnes) {
  AddOut("To Q3EAS    :first line    {12");
  Feed("Q3EAS>APVORN::N0CALL-9 :Good evening{7");
  messaging::ReadMessages(p);
  const int bottom = p.core.ScreenRows;
  EXPECT_EQ(p.core.CurPage, "READ");
  EXPECT_EQ(RTrim(Mid(t.RowText(2, vorntest::kFramed), 2, 78)),
            "  MESSAGES TO/FROM YOU and MSGgroups ALL, CQ, QST, DOS");
  EXPECT_EQ(RTrim(t.RowText(bottom - 4, kRule)), "To Q3EAS    :first line");
  EXPECT_EQ(RTrim(t.RowText(bottom - 3, kRule)),
            core::PadTo("Fm Q3EAS    :Good evening", 76) + "7");
  // K drops the oldest received message.
  messaging::KillOldMessage(p);
  EXPECT_EQ(p.config.InCount, 0);
  EXPECT_EQ(RTrim(t.RowText(bottom - 3, kRule)), "To Q3EAS    :first line");
  EXPECT_EQ(RTrim(t.RowText(bottom - 4, kRule)), "");
}

}  // namespace
