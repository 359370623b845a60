// The beacon schedule on the manual clock with a fake TNC: what goes out, when, and how the
// intervals grow; the XMT menu, the status entry and the schedule displays.

#include "radio/scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/prompts.h"
#include "core/text.h"
#include "radio/paths.h"
#include "support/test_program.h"

namespace {

using vorntest::FakePort;
using vorntest::TestProgram;

// Fixed columns, counted from 1: the call in 1 to 9, a flag in 10, the stamp "@221200z" in 11 to
// 18, the position and its symbols in 19 to 37, the comment from 38. The SetMid and Mid calls
// below rely on these numbers.
constexpr char kOwnRecord[] = "N0CALL   *@221200z3858.80N/07629.40W-Annapolis";
// Placed behind a 17-character prefix in Heard[0], so ">" lands in column 18, the stamp in 19 to
// 25 and the free text in 26 onwards.
constexpr char kStatus[] = ">221200zNet tonight";

// Gives each test a station with a position, a status and an open fake COM1. A test sets a due
// time, moves the manual clock and calls the scheduler, then judges it by the bytes gathered in
// com1->written and by the due times and intervals left in the radio state. Nothing is sent in
// real time, so a test must advance the clock itself.
class SchedulerTest : public ::testing::Test {
 protected:
  SchedulerTest() {
    p().core.Stations[0] = core::PadTo(kOwnRecord, 80);
    p().core.ZuluStamp = "221200z";
    p().core.Heard[0] = core::PadTo(std::string("N0CALL    221200 ") + kStatus, 80);
    p().config.TncEnabled = core::kOn;
    p().config.TncPort = "COM1:";
    p().config.TncBaud = "9600";
    std::string error;
    r().TncDevice = p().platform.OpenSerial("COM1", 9600, error);
    // The TNC already holds the main path.
    r().TncPath = p().config.DigiPath;
    // Both beacons are parked far in the future, so a tick sends only what the test has made due.
    r().NextStatusTime = r().NextPositionTime = 1e9;
  }
  Program& p() { return t.program(); }
  radio::State& r() { return t->radio; }
  double Now() { return p().platform.Seconds(); }
  void Advance(double s) { p().platform.Pause(s); }
  // Packets written as converse lines: the text before each carriage return.
  int Count(const std::string& packet) {
    int n = 0;
    // The carriage return in the search makes the end of the line count: "-Annapolis" does not
    // match inside "-Annapolis harbour". The start is not anchored, so text in front of the packet
    // on the same line still matches.
    for (size_t at = 0; (at = com1->written.find(packet + "\r", at)) != std::string::npos; ++at)
      ++n;
    return n;
  }
  // Ticks once a second for `seconds`; the clock times at which `packet` went out.
  std::vector<double> SendTimes(const std::string& packet, double seconds) {
    std::vector<double> times;
    double end = Now() + seconds;
    while (Now() < end) {
      int before = Count(packet);
      // Taken before the tick, because the tick itself can move the clock while it refreshes the
      // TNC.
      double at = Now();
      radio::ScheduleTick(p());
      if (Count(packet) > before) times.push_back(at);
      Advance(1);
    }
    return times;
  }

  TestProgram t;
  // Must stay a member initialised here: members are set up before the constructor body runs, so
  // the fake port is registered by the time the body opens COM1.
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
};

TEST_F(SchedulerTest, AFreshStatusGoesAtOnceThenBacksOffToTheCeiling) {
  r().StatusInterval = 8;
  r().NextStatusTime = Now();
  Advance(0.5);
  std::vector<double> intervals;
  double start = Now();
  std::vector<double> times;
  double end = Now() + 3000;
  while (Now() < end) {
    int before = Count(kStatus);
    double at = Now();
    radio::ScheduleTick(p());
    if (Count(kStatus) > before) {
      times.push_back(at);
      intervals.push_back(r().StatusInterval);
      // Must be checked before the clock moves on, since the new due time is counted from the
      // moment of sending.
      EXPECT_NEAR(r().NextStatusTime - Now(), r().StatusInterval, 0.01);
    }
    Advance(1);
  }
  // With a middle growth factor of 2.1 the intervals run 18.8, 41.5, 89, 189, 399 and then 600,
  // which puts about nine sends into the 3000 seconds.
  ASSERT_GE(times.size(), 8u);
  EXPECT_LT(times[0] - start, 1);
  // Each interval grows by 2 + 1.85 to 2.35 times the one before, up to 600 s.
  double previous = 8;
  for (size_t i = 0; i < intervals.size(); ++i) {
    // From the starting 8 s the first interval must lie between 2 + 14.8 = 16.8 and 2 + 18.8 =
    // 20.8. Both bounds are capped at 600, so the check still holds once the ceiling is reached.
    double low = std::min(600.0, 2 + previous * 1.85), high = std::min(600.0, 2 + previous * 2.35);
    EXPECT_GE(intervals[i], low - 1e-9) << i;
    EXPECT_LE(intervals[i], high + 1e-9) << i;
    // Sent at the first tick after it fell due; the TNC refresh before it takes a moment.
    if (i > 0) {
      EXPECT_NEAR(times[i] - times[i - 1], intervals[i - 1], 8) << i;
    }
    previous = intervals[i];
  }
  EXPECT_EQ(intervals[5], 600);
  EXPECT_EQ(intervals.back(), 600);
  // Before each scheduled status the TNC's own beacon and path are refreshed.
  EXPECT_NE(com1->written.find("BT !3858.80N/07629.40W-VORN QRT @221200z"), std::string::npos);
}

TEST_F(SchedulerTest, NoneSendsNothingButKeepsBackingOff) {
  // Ten characters replace columns 26 to 35, so the last "t" of "Net tonight" stays in column 36.
  // The leading word alone has to silence the beacon.
  core::SetMid(p().core.Heard[0], 26, "none      ");
  r().StatusInterval = 8;
  r().NextStatusTime = Now() - 1;
  radio::ScheduleTick(p());
  // Completely empty, so the TNC refresh that goes before a scheduled status is left out as well.
  EXPECT_EQ(com1->written, "");
  // The smallest step from 8 s is 2 + 8 * 1.85 = 16.8, just above the 16 tested here.
  EXPECT_GT(r().StatusInterval, 16);
  EXPECT_GT(r().NextStatusTime, Now() + 16);
}

TEST_F(SchedulerTest, AChangedCommentRestartsThePositionAtFourSeconds) {
  const std::string packet = "=3858.80N/07629.40W-Annapolis";
  r().NextPositionTime = Now();
  Advance(0.5);
  // With a middle factor of 1.9 the gaps are 9.6, 20.2, 40.5 and 79 s. The fifth packet then goes
  // out about 150 s in and leaves an interval near 152, which is why 200 s is long enough for the
  // check on the grown interval.
  auto first = SendTimes(packet, 200);
  // The first packet counts as a change: 4 s, then about 10, 20, 40 ...
  ASSERT_GE(first.size(), 4u);
  EXPECT_NEAR(first[1] - first[0], 10, 2);
  EXPECT_NEAR(first[2] - first[1], 20, 3);
  EXPECT_NEAR(first[3] - first[2], 40, 6);
  double grown = r().PositionInterval;
  EXPECT_GT(grown, 80);

  core::SetMid(p().core.Stations[0], 38, "Annapolis harbour");
  r().NextPositionTime = Now();
  Advance(0.5);
  radio::ScheduleTick(p());
  EXPECT_EQ(Count("=3858.80N/07629.40W-Annapolis harbour"), 1);
  // Back to between 8.6 and 10.6 s from more than 80: the new comment makes the packet differ from
  // the last one sent, and that restarts the back-off from 4 s.
  EXPECT_GE(r().PositionInterval, 2 + 4 * 1.65);
  EXPECT_LE(r().PositionInterval, 2 + 4 * 2.15);
  EXPECT_EQ(r().LastSentPosition, "=3858.80N/07629.40W-Annapolis harbour");
  // The record carries the time of the report.
  EXPECT_EQ(core::Mid(p().core.Stations[0], 11, 8), "@221200z");
}

// A fixed station goes out with "=" and no time, while moving, GPS and weather records keep "@"
// and their stamp. The GPS case is stamped 221159z although the clock stamp is 221200z, which
// shows that the time comes from the record. An all-zero position is not sent.
TEST_F(SchedulerTest, PositionForms) {
  struct Case {
    const char* what;
    std::string record;
    int gps_port_mode;
    const char* packet;  // "" when nothing goes out
  } cases[] = {
      {"fixed", kOwnRecord, 0, "=3858.80N/07629.40W-Annapolis"},
      {"moving", "N0CALL   *@221200z3858.80N/07629.40W>090/035", 0,
       "@221200z3858.80N/07629.40W>090/035"},
      {"GPS fed", "N0CALL   *@221159z3858.80N/07629.40W>GGA/NUL", 1,
       "@221159z3858.80N/07629.40W>GGA/NUL"},
      {"weather station", "N0CALL   *@221200z3858.80N/07629.40W_090/005g010t045Dvs", 0,
       "@221200z3858.80N/07629.40W_090/005g010t045Dvs"},
      {"unknown position", "N0CALL   *@221200z0000.00N/00000.00W-NewUser", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p().core.Stations[0] = core::PadTo(c.record, 80);
    p().config.GpsPortMode = c.gps_port_mode;
    com1->written.clear();
    // SendPosition is called directly and no key is set to force it, so the due time has to be in
    // the past.
    r().NextPositionTime = Now() - 1;
    radio::SendPosition(p());
    // Compares the whole output, not just a count, so any additional line to the TNC would fail
    // the case.
    EXPECT_EQ(com1->written, std::string(c.packet).empty() ? "" : std::string(c.packet) + "\r");
    // The back-off runs whether or not the position was sent.
    EXPECT_GT(r().NextPositionTime, Now());
  }
  // A GPS in use restarts at half the GPS rate rather than at 4 s.
  p().config.GpsPortMode = 1;
  p().core.Stations[0] = core::PadTo("N0CALL   *@221201z3859.00N/07629.40W>GGA/NUL", 80);
  r().NextPositionTime = Now() - 1;
  radio::SendPosition(p());
  // The bound is 2 + 270 * 1.65 less one second of slack, 446.5 s. A restart from 4 s could give
  // no more than 10.6.
  EXPECT_GT(r().PositionInterval, 2 + 270 * 1.65 - 1);
}

TEST_F(SchedulerTest, AForcedPositionLeavesTheDueTime) {
  const double due = Now() + 500;
  r().NextPositionTime = due;
  // This key value marks the send as forced, so it goes out 500 s before it is due and must not
  // disturb the running schedule.
  p().stations.LastKey = "X";
  radio::SendPosition(p());
  EXPECT_EQ(Count("=3858.80N/07629.40W-Annapolis"), 1);
  EXPECT_EQ(r().NextPositionTime, due);
}

// Seconds() starts again from 0 at midnight, so a due time such as 86390 would otherwise not be
// reached for almost a day. Once the clock has gone back, each due time is set to its own
// interval: 300, 120, 60 and 90.
TEST(SchedulerMidnight, DueTimesAreCountedFromMidnightAgain) {
  TestProgram t(true, {2026, 12, 22, 23, 59, 40});
  Program& p = t.program();
  auto& r = p.radio;
  r.StatusInterval = 300;
  r.NextStatusTime = p.platform.Seconds() + 10;  // ten seconds before midnight
  r.PositionInterval = 120;
  r.NextPositionTime = p.platform.Seconds() + 15;
  p.config.NextMsgTime[12] = 86390, p.config.MsgInterval[12] = 60;
  p.core.StationCount = 1;
  p.core.StationNextTx[1] = 86395, p.core.StationTxCount[1] = 90;
  // Runs at 86380, before anything is due, so that the scheduler has seen the clock ahead of
  // midnight. The pause of 25 s then brings it to about 5.
  radio::ScheduleTick(p);
  p.platform.Pause(25);
  // Guards the test itself: without a wrapped clock the checks below would mean nothing.
  ASSERT_LT(p.platform.Seconds(), 10);
  radio::ScheduleTick(p);
  EXPECT_EQ(r.NextStatusTime, 300);
  EXPECT_EQ(r.NextPositionTime, 120);
  EXPECT_EQ(p.config.NextMsgTime[12], 60);  // every line, not only the first ten
  EXPECT_EQ(p.core.StationNextTx[1], 90);
}

TEST_F(SchedulerTest, ObjectsGoAsObjectReportsAndBackOff) {
  auto& s = p().core;
  s.StationCount = 3;
  s.Stations[1] = core::PadTo("FIELDDAY  +221200z3900.00N/07630.00W;Field day site", 80);
  s.Stations[2] = core::PadTo("OLDSITE   _221200z3901.00N/07631.00W;closed", 80);
  s.Stations[3] = core::PadTo("K1ABC     !221200z3902.00N/07632.00W-not ours", 80);
  // StationTxCount holds the object's current interval in seconds, not a number of packets; the
  // back-off below grows it from 30.
  s.StationNextTx[1] = static_cast<float>(Now() - 1), s.StationTxCount[1] = 30;
  s.StationNextTx[2] = static_cast<float>(Now() + 100), s.StationTxCount[2] = 30;
  radio::SendObjects(p());
  // The name fills nine columns and the record's "+" becomes "*" on the air. A killed object keeps
  // its "_", as the forced send further down shows.
  EXPECT_EQ(Count(";FIELDDAY *221200z3900.00N/07630.00W;Field day site"), 1);
  EXPECT_EQ(com1->written.find("OLDSITE"), std::string::npos);
  EXPECT_EQ(com1->written.find("K1ABC"), std::string::npos);
  EXPECT_TRUE(r().ObjectsPresent);
  // The range is 2 + 30 * 1.45 = 45.5 to 2 + 30 * 1.95 = 60.5, widened by one second at either
  // end.
  EXPECT_GE(s.StationTxCount[1], 2 + 30 * 1.45 - 1);
  EXPECT_LE(s.StationTxCount[1], 2 + 30 * 1.95 + 1);
  // The count-down shows the soonest object.
  EXPECT_NEAR(r().NextObjectTime, std::min<double>(s.StationNextTx[1], s.StationNextTx[2]), 0.01);

  p().stations.LastKey = "X";  // forced: a killed object goes out as killed
  radio::SendObjects(p());
  EXPECT_EQ(Count(";OLDSITE  _221200z3901.00N/07631.00W;closed"), 1);
  p().config.ObjectsUp = core::kOff;
  com1->written.clear();
  radio::SendObjects(p());
  EXPECT_EQ(com1->written, "");
  EXPECT_FALSE(r().ObjectsPresent);
}

// The first and third cases differ only in the kind, so it is kOnce that prevents the copy to the
// other port. The last two show that DualPort 0 or TwoPortMode 0 prevents it too. A copy is
// wrapped in port switches, and the trailing one returns the TNC to its main port.
TEST_F(SchedulerTest, SendToTncKinds) {
  struct Case {
    const char* what;
    int net_mode, two_port, dual_port, hf;
    radio::SendKind kind;
    const char* written;
  } cases[] = {
      {"once", 0, -1, 1, 0, radio::SendKind::kOnce, ">hello\r"},
      {"network station", -1, 0, 0, 0, radio::SendKind::kBeacon, "N0CALL>AIR:>hello\r"},
      {"VHF copy to HF", 0, -1, 1, 0, radio::SendKind::kBeacon, ">hello\r~a>hello\r|A"},
      {"HF copy to VHF", 0, -1, 2, -1, radio::SendKind::kReply, ">hello\r|A>hello\r|0"},
      {"single-port TNC", 0, -1, 0, 0, radio::SendKind::kBeacon, ">hello\r"},
      {"no dual sending", 0, 0, 1, 0, radio::SendKind::kBeacon, ">hello\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& cfg = p().config;
    cfg.NetMode = c.net_mode, cfg.TwoPortMode = c.two_port, cfg.DualPort = c.dual_port;
    cfg.HfMode = c.hf;
    com1->written.clear();
    // The trailing blanks are there to be trimmed: no expected line contains them.
    radio::SendToTnc(p(), c.kind, ">hello   ");
    EXPECT_EQ(com1->written, c.written);
    // Every kind stamps the transmit time, which the missing-digipeat check in ShowSchedule
    // measures from.
    EXPECT_EQ(r().LastTxTime, Now());
  }
}

// What counts for GATE is its position in the path string. It starts at 6 as the first digipeater
// and at 11 as the second. On VHF with a dual-port TNC, position 11 is accepted but 26, the fifth
// digipeater, still brings the warning.
TEST(PathWarning, EchoAndGateOnTheWrongBand) {
  struct Case {
    const char* path;
    bool hf;
    int dual_port;
    const char* first_line;  // "" for no warning
  } cases[] = {
      {" VIA ECHO", true, 0, " You have ECHO in your HF path!  Every packet from "},
      {" VIA WIDE,GATE,WIDE", true, 0, " Do you really need to digipeat on HF?.  This cuts "},
      {" VIA GATE,WIDE", true, 0, ""},  // the gate as first digipeater is at position 6
      {" VIA WIDE,GATE,WIDE", false, 0, " You have GATE in your VHF path!  This is bad!  HF "},
      {" VIA WIDE,GATE,WIDE", false, 1, ""},
      {" VIA WIDE,WIDE,WIDE,WIDE,GATE,X", false, 1,
       " You have GATE in your VHF path!  This is bad!  HF "},
      {" VIA WIDE", false, 0, ""},
  };
  for (const auto& c : cases) {
    auto lines = radio::PathWarning(c.path, c.hf, c.dual_port);
    EXPECT_EQ(lines.empty() ? std::string() : lines[0], c.first_line) << c.path;
  }
}

TEST_F(SchedulerTest, AWarningNeverHoldsThePacketBack) {
  p().config.HfMode = core::kOn;
  p().config.DigiPath = " VIA ECHO";
  radio::SendToTnc(p(), radio::SendKind::kBeacon, ">hf status");
  EXPECT_EQ(Count(">hf status"), 1);
  // Fifty characters from column 17 on, which leaves off the blank that ends the warning's first
  // line.
  EXPECT_EQ(t.RowText(7).substr(16, 50), " You have ECHO in your HF path!  Every packet from");
}

// Each code is two characters with fractions dropped: seconds below 60, then minutes. From 10
// minutes on, a sign stands for the tens and a digit for the units, so 1199 s is 19 minutes and
// gives "'9". From 3000 s the code stays the same. The high-byte literals are split because a hex
// escape would otherwise take in the "0" after it.
TEST(Countdown, CodesByTimeLeft) {
  struct Case {
    double t;
    std::string code;
  } cases[] = {
      {-0.5, "--"},
      {0, "0 "},
      {5.9, "5 "},
      {59, "59"},
      {60, "1m"},
      {599, "9m"},
      {600, "'0"},
      {1199, "'9"},
      {1200, "\"0"},
      {1799, "\"9"},
      {1800,
       "\xF0"
       "0"},
      {2400, "f0"},
      {2999, "f9"},
      {3000,
       "\xAF"
       "0"},
      {7200,
       "\xAF"
       "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(radio::CountdownCode(c.t), c.code) << c.t;
}

TEST_F(SchedulerTest, ScheduleShowsCountdownsAndSendsTheDeferredPacketOnce) {
  r().NextStatusTime = Now() + 42;
  r().NextPositionTime = Now() + 125;
  r().ObjectsPresent = true;
  r().NextObjectTime = Now() - 3;
  r().DeferredPacket = "?VORN? 39.73,-104.99, 64";
  r().DeferredPending = true;
  r().LastTxTime = Now();
  radio::ShowSchedule(p());
  EXPECT_EQ(t.RowText(1, {.frame_colour = 12}).substr(60, 20), "ToGo:S42 P2m O--    ");
  EXPECT_EQ(Count("?VORN? 39.73,-104.99, 64"), 1);
  // The second call must not send again, so the first has to clear the pending mark.
  radio::ShowSchedule(p());
  EXPECT_EQ(Count("?VORN? 39.73,-104.99, 64"), 1);
  p().core.XmtEnabled = core::kOff;
  radio::ShowSchedule(p());
  EXPECT_EQ(t.RowText(1, {.frame_colour = 13}).substr(60, 5), "OFF! ");
}

TEST_F(SchedulerTest, AMissingDigipeatIsReportedOncePerTransmission) {
  p().config.DigiPath = r().TncPath = " VIA WIDE,RELAY";
  r().LastTxTime = Now();
  Advance(14);
  radio::ShowSchedule(p());
  EXPECT_EQ(core::RTrim(t.RowText(25, {.frame_colour = 12})),
            " VORN did not see a DIGIpeat of your last packet...");
  // Moving the transmit time far ahead is what keeps the warning from repeating at each display.
  // The next real transmission sets it back to the current time.
  EXPECT_GT(r().LastTxTime, Now() + 3000);

  // Heard back through the digipeater: no warning.
  r().LastTxTime = Now();
  // An echo later than the transmission counts as proof that it was repeated.
  p().decode.OwnEchoTime = Now() + 2;
  // Wipes the earlier warning from row 25; otherwise the last check would find the old text.
  core::ShowStatusLine(p(), "", 0);
  Advance(14);
  radio::ShowSchedule(p());
  EXPECT_EQ(core::RTrim(t.RowText(25)), "");
}

// The settings pile up on purpose, to show the precedence: a network mode hides the daily save,
// which hides the print options.
TEST_F(SchedulerTest, ModeBanner) {
  EXPECT_EQ(radio::ModeLabel(p()), "");
  p().config.PrintOptions = 1 | 2 | 64;
  EXPECT_EQ(radio::ModeLabel(p()), "PRINT Blns,Msgs,Pos");
  p().stations.DailySave = core::kOn;
  EXPECT_EQ(radio::ModeLabel(p()), "DAILYSAV");
  p().config.NetMode = 1;
  EXPECT_EQ(radio::ModeLabel(p()), "MASTER  ");
  radio::ShowSchedule(p());
  EXPECT_EQ(t.RowText(2, {.frame_colour = 14}).substr(53, 25), " Mode is set to  MASTER  ");
}

TEST_F(SchedulerTest, ControlFlagsRow) {
  EXPECT_EQ(radio::ControlFlagsText(p()),
            " XMT | log |UP|...|DR| cw |PFL| OTHR |   VHF |FADE|VIA WIDE                    ");
  p().core.QrtMode = core::kOn;
  p().config.TwoPortMode = core::kOn;
  p().config.HfMode = core::kOn;
  p().config.NetMode = -1;
  EXPECT_EQ(radio::ControlFlagsText(p()),
            " XMT | QRT |UP|...|DR| cw |PFL| OTHR | 2*HF  |FADE|ON VIVARO                   ");
  // Without a TNC nothing is transmitted.
  p().config.TncEnabled = core::kOff;
  EXPECT_EQ(radio::ControlFlagsText(p()).substr(0, 5), " xmt ");
  // Building the text also has a side effect: it switches transmission off when there is no TNC.
  EXPECT_EQ(p().core.XmtEnabled, core::kOff);
}

TEST_F(SchedulerTest, ChannelLoadCountsTwoSecondsALine) {
  // Starts the measuring window. A line counts as 2 s of air time, so its share in per cent is 200
  // divided by the seconds passed.
  r().LoadSampleTime = Now();
  p().core.PacketCount += 6;
  Advance(15);
  radio::ChannelLoad(p());  // 6 x 200 / 15 = 80 %
  EXPECT_EQ(t.RowText(23, vorntest::kFramed).substr(62, 17), "Channel Load 80% ");
  EXPECT_EQ(r().LoadSampleTime, Now());
  EXPECT_EQ(r().LoadSampleCount, p().core.PacketCount);
}

// --- the XMT menu and the status entry --------------------------------------------------------

TEST_F(SchedulerTest, XmtCommandsAreRateLimited) {
  t.Keys({"S"});
  radio::XmtMenu(p());
  EXPECT_EQ(Count(kStatus), 1);
  Advance(8);
  t.Keys({"S"});
  radio::XmtMenu(p());
  EXPECT_EQ(Count(kStatus), 1);
  EXPECT_EQ(core::RTrim(t.RowText(25, {.frame_colour = 14})),
            " You are transmitting too rapidly.  (Wait 0 secs)...");
  // One more second is enough, so the refused key did not restart the wait. The "0 secs" shown
  // before was the remaining fraction of a second, rounded down.
  Advance(1);
  t.Keys({"S"});
  radio::XmtMenu(p());
  EXPECT_EQ(Count(kStatus), 2);
  // A forced status sends only the packet: no refresh of the TNC's own beacon.
  EXPECT_EQ(com1->written.find("BT !"), std::string::npos);
  // A key that matches nothing does not count against the next one.
  Advance(10);
  t.Keys({"Z"});
  radio::XmtMenu(p());
  EXPECT_EQ(r().LastXmtKeyTime, 0);
}

TEST_F(SchedulerTest, XmtEntries) {
  p().core.StationCount = 1;
  p().core.Stations[1] = core::PadTo("FIELDDAY  +221200z3900.00N/07630.00W;Field day site", 80);
  struct Case {
    std::vector<std::string> keys;
    const char* packet;
  } cases[] = {
      {{"P"}, "=3858.80N/07629.40W-Annapolis"},
      {{"O"}, ";FIELDDAY *221200z3900.00N/07630.00W;Field day site"},
      {{"C"}, "Ping! CQ"},
      {{"A"}, kStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    // Longer than the rate limit, so that no case is refused because of the one before it.
    Advance(10);
    // Output from earlier cases stays in the buffer, so only the increase is compared.
    int before = Count(c.packet);
    t.Keys(c.keys);
    radio::XmtMenu(p());
    EXPECT_EQ(Count(c.packet), before + 1);
  }
  Advance(10);
  t.Keys({"L"});
  radio::XmtMenu(p());
  EXPECT_EQ(p().messaging.LastAckCountdown, 26);
}

TEST_F(SchedulerTest, EnteringAStatusSendsItAtTheNextTick) {
  p().core.LocalStamp = "220700";
  t.Type("Net at 8pm\r");
  radio::EnterStatus(p());
  // The two stamps differ: the local time goes into the record's own column, the zulu time into
  // the packet text.
  EXPECT_EQ(core::RTrim(p().core.Heard[0]), "N0CALL    220700 >221200zNet at 8pm");
  EXPECT_EQ(r().StatusInterval, 8);
  Advance(1);
  // The fixture had parked the status at 1e9, so a send here shows that EnterStatus also brought
  // the due time forward.
  radio::ScheduleTick(p());
  EXPECT_EQ(Count(">221200zNet at 8pm"), 1);

  // An empty answer, or a locked station, changes nothing.
  std::string before = p().core.Heard[0];
  t.Type("\r");
  radio::EnterStatus(p());
  p().config.OperatorLock = core::kOn;
  t.Type("Other\r");
  radio::EnterStatus(p());
  EXPECT_EQ(p().core.Heard[0], before);
}

}  // namespace
