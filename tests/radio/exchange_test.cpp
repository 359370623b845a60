// TNC traffic carried on by the main loop's passes: the TNC sees the bytes, order and pauses
// of traffic sent at once, keys act meanwhile, heard packets are never taken for answers,
// and a full device never holds a write up.

#include "radio/exchange.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "core/text.h"
#include "platform/serial/fd_port.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace {

using vorntest::FakePort;
using vorntest::TestProgram;

constexpr char kOwnRecord[] = "N0CALL   *@221200z3858.80N/07629.40W-Annapolis";
constexpr char kStatus[] = ">221200zNet tonight";
constexpr char kHeard[] = "Q3ABC>APVORN,WIDE1-1:!3900.00N/07600.00W-heard meanwhile";

// What the TNC received in one pass, and when, counted from the first bytes.
using Timeline = std::vector<std::pair<double, std::string>>;

class ExchangeTest : public ::testing::Test {
 protected:
  ExchangeTest() {
    p().core.Stations[0] = core::PadTo(kOwnRecord, 80);
    p().core.Heard[0] = core::PadTo(std::string("N0CALL    221200 ") + kStatus, 80);
    p().config.TncEnabled = core::kOn;
    p().config.TncPort = "COM1:";
    p().config.TncBaud = "4800";  // 0.1 s command pauses
    std::string error;
    r().TncDevice = p().platform.OpenSerial("COM1", 4800, error);
    r().TncPath = p().config.DigiPath;
    r().NextStatusTime = r().NextPositionTime = 1e9;
  }
  Program& p() { return t.program(); }
  radio::State& r() { return t->radio; }
  double Elapsed() { return p().platform.Elapsed(); }

  // Main-loop passes for `seconds` of manual time; each is called after every pass.
  Timeline Run(double seconds, const std::function<void()>& each = {}) {
    Timeline timeline;
    double end = Elapsed() + seconds, first = -1;
    while (Elapsed() < end) {
      double at = Elapsed();
      app::MainLoopPass(p());
      std::string bytes = std::exchange(com1->written, {});
      if (!bytes.empty()) {
        if (first < 0) first = first_bytes_at = at;
        timeline.emplace_back(at - first, bytes);
      }
      if (each) each();
    }
    return timeline;
  }
  static void ExpectTimeline(const Timeline& got, const Timeline& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].second, expected[i].second) << i;
      EXPECT_NEAR(got[i].first, expected[i].first, 1e-6) << i << " " << got[i].second;
    }
  }

  TestProgram t;
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
  double first_bytes_at = -1;  // when the last Run's first bytes went
};

TEST_F(ExchangeTest, ARefreshForASilentTncGoesOnOverThePassesWithItsPausesWhileKeysAct) {
  r().NextStatusTime = 0;  // due at the first housekeeping
  bool key_acted_meanwhile = false;
  bool key_sent = false;
  Timeline timeline = Run(8, [&] {
    if (Elapsed() > 2 && !key_sent) {
      t.Keys({"p"});
      key_sent = true;
    } else if (key_sent && p().core.CurPage == "POS" && radio::ExchangeBusy(p())) {
      key_acted_meanwhile = true;
    }
  });
  EXPECT_TRUE(key_acted_meanwhile);
  EXPECT_FALSE(radio::ExchangeBusy(p()));
  // Each unanswered read waits its second; every command takes its pause.
  ExpectTimeline(timeline,
                 {
                     {0.0, "\x03"},
                     {1.1, "\r"},
                     {2.2, "MYCALL N0CALL\r"},
                     {3.3, "D\r"},
                     {4.4, "BT !3858.80N/07629.40W-VORN QRT @" + p().core.ZuluStamp + "\r"},
                     {5.5, "UN VORR30 VIA WIDE\r"},
                     {5.6, "conv\r"},
                     {5.9, std::string(kStatus) + "\r"},  // after the beacon's pause
                 });
  // The status's next time counts from when it went out, as when sent at once.
  EXPECT_NEAR(r().NextStatusTime - r().LastTxTime, r().StatusInterval, 0.2);
}

TEST_F(ExchangeTest, AReturningDeviceIsSetUpOverThePassesAsWhenSetUpAtOnce) {
  t.WriteFile("SYSTEM\\INITTAPR.TNC", "ECHO OFF\r\nMON ON\r\n");
  radio::InitTnc(p(), 1);
  std::string at_once = std::exchange(com1->written, {});
  ASSERT_EQ(at_once.rfind("\x03\x03\x03"
                          "ECHO OFF\rMON ON\r",
                          0),
            0u);

  r().TncNeedsInit = true;
  com1->input = std::string(kHeard) + "\r";
  Timeline timeline = Run(4);
  // The break after the Ctrl-Cs, then one command each pause.
  ASSERT_GE(timeline.size(), 2u);
  std::string sent;
  for (size_t i = 0; i < timeline.size(); ++i) {
    sent += timeline[i].second;
    EXPECT_NEAR(timeline[i].first, i == 0 ? 0 : 1.1 + 0.1 * static_cast<double>(i - 1), 1e-6)
        << timeline[i].second;
  }
  EXPECT_EQ(sent, at_once);
  // What the TNC sent meanwhile went to the decoder.
  EXPECT_EQ(p().core.RawLines[0], kHeard);
}

TEST_F(ExchangeTest, APathChangeWaitsOutItsGapOverThePasses) {
  r().TncPath = " VIA RELAY";
  r().NextPositionTime = 0;
  r().LastTxTime = p().platform.Seconds() - 2.02;
  double start = Elapsed();
  Timeline timeline = Run(6);
  // Five seconds after the last transmission.
  EXPECT_NEAR(first_bytes_at - start, 3, 0.1);
  ExpectTimeline(timeline, {
                               {0.0, "\x03"},
                               {0.1, "UN VORR30 VIA WIDE\r"},
                               {0.29, "conv\r"},  // the pause for the path's length
                               {0.49, "\r"},      // the flush
                               {0.79, "=3858.80N/07629.40W-Annapolis\r"},
                           });
  EXPECT_EQ(r().TncPath, " VIA WIDE");
}

TEST_F(ExchangeTest, AHeardPacketIsNotTakenForTheAnswerAndReachesTheDecoder) {
  // Sent at once: the packet is kept, the prompt after it is the answer.
  com1->input = std::string(kHeard) + "\rcmd:";
  radio::RefreshTnc(p());
  EXPECT_EQ(com1->written.rfind("\x03MYCALL N0CALL\r", 0), 0u) << com1->written;
  EXPECT_EQ(core::RTrim(t.RowText(1, vorntest::kFramed).substr(60)), "");
  EXPECT_EQ(r().TncBuffer, std::string(kHeard) + "\r");

  // Over the passes: it is decoded while the refresh still waits for its answers.
  r().TncBuffer.clear();
  com1->written.clear();
  com1->input = std::string(kHeard) + "\r";
  r().NextStatusTime = 0;
  bool decoded_meanwhile = false;
  Run(8, [&] {
    if (p().core.RawLines[0] == kHeard && radio::HoldingInput(p())) decoded_meanwhile = true;
  });
  EXPECT_TRUE(decoded_meanwhile);
  EXPECT_FALSE(radio::HoldingInput(p()));
}

TEST_F(ExchangeTest, TheSharedPortTurnsToTheGpsOnlyOnceTheTncTrafficHasGone) {
  p().config.HspGps = -2;
  {
    radio::Queued queued(p());
    radio::RefreshTnc(p());
    radio::SwitchHsp(p(), true);  // from the loop: asked for again later
  }
  EXPECT_NE(r().ModemControl & radio::kDtrBit, 0);
  EXPECT_TRUE(com1->line_changes.empty());
  // Sent at once, it waits for the traffic, then turns.
  radio::SwitchHsp(p(), true);
  EXPECT_FALSE(radio::ExchangeBusy(p()));
  EXPECT_EQ(r().ModemControl & radio::kDtrBit, 0);
  ASSERT_GE(com1->written.size(), 6u);
  EXPECT_EQ(com1->written.substr(com1->written.size() - 6), "conv\r\x05");
}

TEST(HeardPackets, TellPacketsFromAnswers) {
  struct Case {
    const char* line;
    bool packet;
  } cases[] = {
      {kHeard, true},
      {"N0CALL-15>APVORN::Q3EAS    :hi", true},
      {"\nQ3A>APVORN:>status", true},  // a line feed left before it
      {"cmd:", false},
      {"MYCALL was N0CALL", false},
      {"BTEXT !3858.80N/07629.40W-VORN QRT @221200z", false},
      {"cmd:Q3A>APVORN:x", false},  // the prompt comes first
      {"TOOLONGCALL>APVORN:x", false},
      {">APVORN:x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(radio::IsHeardPacket(c.line), c.packet) << c.line;
}

// A socket whose other end reads nothing, with room for only a few kilobytes.
class FullDevice : public ::testing::Test {
 protected:
  FullDevice() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    int small = 4096;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ::setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    port = std::make_unique<platform::FdPort>(fds[0], platform::FdPort::Kind::Socket, "pair");
    peer = fds[1];
  }
  ~FullDevice() override { ::close(peer); }
  // Reads what arrives, handing on what waits, until nothing more comes.
  std::string Drain() {
    std::string got;
    char buffer[4096];
    for (int idle = 0; idle < 100;) {
      port->BytesWaiting();
      ssize_t n = ::read(peer, buffer, sizeof buffer);
      if (n > 0) {
        got.append(buffer, static_cast<size_t>(n));
        idle = 0;
      } else {
        ++idle;
      }
    }
    return got;
  }
  static std::string Pattern(size_t n) {
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
  }

  std::unique_ptr<platform::FdPort> port;
  int peer = -1;
};

TEST_F(FullDevice, WritesReturnAtOnceAndLoseNothingUnderTheBound) {
  // Far more than the device holds, in commands: every write returns with the rest kept.
  std::string sent = Pattern(40 * 1024);
  for (size_t at = 0; at < sent.size(); at += 100) ASSERT_TRUE(port->Write(sent.substr(at, 100)));
  EXPECT_TRUE(port->Sending());
  EXPECT_EQ(Drain(), sent);
  EXPECT_FALSE(port->Sending());
  EXPECT_FALSE(port->Failed());
}

TEST_F(FullDevice, BeyondTheBoundTheOldestBytesGoFirstAndTheRestIsLost) {
  std::string sent = Pattern(200 * 1024);
  ASSERT_TRUE(port->Write(sent));
  std::string got = Drain();
  ASSERT_GE(got.size(), 64u * 1024);
  EXPECT_LT(got.size(), sent.size());
  EXPECT_EQ(got, sent.substr(0, got.size()));
  // Later writes go out whole once there is room again.
  ASSERT_TRUE(port->Write("conv\r"));
  EXPECT_EQ(Drain(), "conv\r");
}

}  // namespace
