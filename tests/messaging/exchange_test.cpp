// Two whole stations on the manual clock, joined by a relay that plays the radio channel:
// what one station's TNC transmits in converse mode reaches the other as a monitor line. A
// message is answered by its acknowledgement, which ends its retries, while a message to a
// station that never answers keeps being retried; a bulletin shows on the other's page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/keys.h"
#include "app/main_loop.h"
#include "core/text.h"
#include "support/test_program.h"

namespace {

using vorntest::FakePort;
using vorntest::TestProgram;

// One station and the TNC end of its link: the relay takes its converse-mode lines as packets.
struct Station {
  explicit Station(const std::string& call) {
    if (call != "N0CALL") {
      std::string config = t.ReadFile("CFIGQEL.VOR");
      for (size_t at; (at = config.find("N0CALL    ")) != std::string::npos;)
        config.replace(at, 10, core::PadTo(call, 10));
      t.WriteFile("CFIGQEL.VOR", config);
    }
    t->config.NoReload = -1;
    app::StartUp(t.program());
    // With the other-beacons filter on, as shipped: the stations hear each other's VORR30.
    t->core.OtherFilter = core::kOn;
  }
  // The packets transmitted since the last call.
  std::vector<std::string> Transmitted() {
    std::vector<std::string> packets;
    for (char c : std::exchange(tnc->written, {})) {
      if (c == '\x03') {
        converse = false;
        line.clear();
      } else if (c != '\r') {
        line += c;
      } else if (!converse) {
        converse = core::UCase(core::Trim(line)) == "CONV";
        line.clear();
      } else if (!line.empty()) {
        packets.push_back(std::exchange(line, {}));
      }
    }
    return packets;
  }
  void Hear(const std::string& monitor_line) { tnc->input += monitor_line + "\r"; }
  void Pass() {
    app::MainLoopPass(t.program());
    t.platform().Pause(0.1);
  }

  TestProgram t;
  std::shared_ptr<FakePort::Shared> tnc = t.FakeCom("COM1");
  bool converse = false;
  std::string line;
};

class Exchange : public ::testing::Test {
 protected:
  // Runs both stations pass by pass for the seconds given, relaying every packet; returns
  // what each one transmitted.
  void Run(double seconds) {
    const double end = a.t->platform.Elapsed() + seconds;
    while (a.t->platform.Elapsed() < end) {
      a.Pass();
      b.Pass();
      for (const auto& packet : a.Transmitted()) {
        sent_by_a.push_back(packet);
        b.Hear("N0CALL>VORR30,WIDE1-1:" + packet);
      }
      for (const auto& packet : b.Transmitted()) a.Hear("Q3EAS>VORR30,WIDE1-1:" + packet);
    }
  }
  long SentByA(const std::string& text) {
    return std::count_if(sent_by_a.begin(), sent_by_a.end(), [&](const std::string& packet) {
      return packet.find(text) != std::string::npos;
    });
  }
  void Type(Station& s, const std::string& text) {
    for (char c : text) s.t.Keys({std::string(1, c)});
    s.t.Keys({"ENTER"});
  }

  Station a{"N0CALL"};
  Station b{"Q3EAS"};
  std::vector<std::string> sent_by_a;
};

TEST_F(Exchange, TheAcknowledgementEndsTheRetriesAndTheBulletinReachesTheOtherPage) {
  Run(10);  // both stations settle and beacon
  a.t.Keys({"S"});
  Type(a, "Q3EAS");
  Type(a, "Hello from Annapolis");
  a.t.Keys({"S"});
  Type(a, "Q3GONE");
  Type(a, "Anybody there?");
  a.t.Keys({"S"});
  Type(a, "BLN1");
  Type(a, "Net tonight 2000");
  Run(300);

  auto& out = a.t->config;
  ASSERT_EQ(out.OutCount, 3);
  EXPECT_EQ(core::Mid(out.OutLines[1], 13, 6), "*ACK* ");
  EXPECT_EQ(SentByA(":Q3EAS    :Hello from Annapolis{0"), 1);
  EXPECT_GE(SentByA(":Q3GONE   :Anybody there?{0"), 5);
  EXPECT_GE(SentByA(":BLN1     :Net tonight 2000{0"), 2);

  auto& in = b.t->config;

  ASSERT_EQ(in.InCount, 1);
  EXPECT_EQ(in.InMessages[1], "N0CALL   :Hello from Annapolis{0");
  EXPECT_EQ(in.InDupCount[1], 0);
  b.t.Keys({"B"});
  b.Pass();
  EXPECT_EQ(b.t->core.CurPage, "BLTN");
  bool shown = false;
  for (int row = 4; row < 10; ++row)
    shown = shown || core::RTrim(b.t.RowText(row)) == "N0CALL> BLN1:Net tonight 2000";
  EXPECT_TRUE(shown);
}

}  // namespace
