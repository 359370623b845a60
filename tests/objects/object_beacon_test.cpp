// An own object made at the keyboard goes out through the TNC simulator on its growing
// interval, and once killed for everyone it goes out as a kill.

#include <gtest/gtest.h>

#include <vector>

#include "app/main_loop.h"
#include "core/files.h"
#include "core/text.h"
#include "maps/maplist.h"
#include "platform/serial/sim_tnc.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace objects {
namespace {

TEST(ObjectBeacon, SentBackingOffThenKilledForEveryone) {
  vorntest::TestProgram t;
  Program& p = t.program();
  // No traffic: a query from another station would bring the beacons forward.
  p.platform.SetPortOpener([&](const std::string&, int) -> std::unique_ptr<core::SerialPort> {
    return std::make_unique<platform::SimTnc>(t.platform(), "NOFILE.SIM");
  });
  p.core.Stations[0] = core::PadTo("N0CALL    @221200z3858.80N/07629.40W-Annapolis", 80);
  p.config.TncEnabled = -1;
  p.config.TncPort = "COM1:";
  p.config.TncBaud = "4800";
  maps::LoadMapList(p);
  maps::ChooseMap(p);
  radio::OpenPorts(p);
  auto run = [&](double seconds) {
    double end = p.platform.Elapsed() + seconds;
    while (p.platform.Elapsed() < end) app::MainLoopPass(p);
  };
  auto sent_at = [&](const std::string& kind) {
    std::vector<std::string> log;
    std::vector<double> times;
    if (p.platform.Disk().ReadLines("TNCSIM.LOG", log) != core::FileStatus::Ok) return times;
    for (const auto& line : log) {
      if (line.find(":;FIELD1   " + kind) == std::string::npos) continue;
      times.push_back(core::Val(core::Mid(line, 1, 2)) * 3600 +
                      core::Val(core::Mid(line, 4, 2)) * 60 + core::Val(core::Mid(line, 7, 2)));
    }
    return times;
  };

  // INPUT AddOBJ at the map cursor: position kept, name, symbol kept, no course or speed, a
  // comment, the time now, confirmed.
  t.Keys({"I", "A", "ENTER", "ENTER"});
  t.Type("FIELD1\r\r\r\rField day\r\rY");
  run(400);
  std::vector<double> sent = sent_at("*");
  ASSERT_GE(sent.size(), 4u);
  ASSERT_EQ(p.core.HookedStation, 1);
  EXPECT_EQ(core::Mid(p.core.Stations[1], 1, 11), "FIELD1    +");
  for (size_t i = 2; i < sent.size(); ++i)
    EXPECT_GT(sent[i] - sent[i - 1], sent[i - 1] - sent[i - 2]) << i;
  EXPECT_TRUE(sent_at("_").empty());

  // Del on the hooked object, killed for everyone: it stays, and goes out as a kill.
  t.Keys({"D"});
  t.Type("Y\r");
  run(60);
  ASSERT_EQ(p.core.StationCount, 1);
  EXPECT_EQ(core::Mid(p.core.Stations[1], 11, 1), "_");
  EXPECT_FALSE(sent_at("_").empty());
}

}  // namespace
}  // namespace objects
