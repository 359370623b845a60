// The built-in TNC simulator, alone and driven by the TNC link, and the shipped traffic.

#include "platform/serial/sim_tnc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "app/main_loop.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/serial/devices.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace {

using platform::SimTnc;
using vorntest::TestProgram;

std::string Drain(SimTnc& sim) { return sim.Read(sim.BytesWaiting()); }

TEST(SimTnc, SpeaksTheCommandInterface) {
  TestProgram t;
  SimTnc sim(t.platform(), "NOFILE.SIM");
  sim.Write("\x03");
  EXPECT_EQ(Drain(sim), "\r\ncmd:");
  sim.Write("MYCALL n0call\r");  // echoed while ECHO is on, as typed
  EXPECT_EQ(Drain(sim), "MYCALL n0call\r\nMYCALL was NOCALL\r\ncmd:");
  sim.Write("ECHO OFF\r");
  EXPECT_EQ(Drain(sim), "ECHO OFF\r\nECHO was ON\r\ncmd:");  // the last echo
  sim.Write("UN VORR30 VIA WIDE,RELAY\r");
  EXPECT_EQ(Drain(sim), "UNPROTO was CQ\r\ncmd:");
  sim.Write("UN \r");
  EXPECT_EQ(Drain(sim), "UNPROTO VORR30 VIA WIDE,RELAY\r\ncmd:");
  sim.Write("MYA RELAY\rB E 30 \rBT !3858.80N/07629.40W-VORN QRT @221200z\r|A\r");
  EXPECT_EQ(sim.Setting("MYALIAS"), "RELAY");
  EXPECT_EQ(sim.Setting("BEACON"), "E 30");
  EXPECT_EQ(sim.Setting("BTEXT"), "!3858.80N/07629.40W-VORN QRT @221200z");
  EXPECT_EQ(sim.Setting("MYCALL"), "N0CALL");
  EXPECT_FALSE(sim.Converse());
  sim.Write("conv\r");
  EXPECT_TRUE(sim.Converse());
  Drain(sim);
  sim.Write("partial line then a break\x03");
  EXPECT_FALSE(sim.Converse());
  EXPECT_TRUE(sim.SentPackets().empty());
  EXPECT_EQ(Drain(sim), "\r\ncmd:");
}

TEST(SimTnc, ConverseLinesArePacketsWithThePathInForce) {
  TestProgram t;
  SimTnc sim(t.platform(), "NOFILE.SIM");
  sim.Write("ECHO OFF\rMYCALL N0CALL\rUN VORR30 VIA WIDE2-2,RELAY\rK\r");
  Drain(sim);
  sim.Write(">Net tonight\r\r=3858.80N/07629.40W-\r");
  ASSERT_EQ(sim.SentPackets().size(), 2u);  // the empty line sends nothing
  EXPECT_EQ(sim.SentPackets()[0], "N0CALL>VORR30,WIDE2-2,RELAY:>Net tonight");
  EXPECT_EQ(sim.SentPackets()[1], "N0CALL>VORR30,WIDE2-2,RELAY:=3858.80N/07629.40W-");
  EXPECT_EQ(Drain(sim), "");
  // The first digipeater repeats them, and the station hears itself.
  t.platform().Pause(2.5);
  EXPECT_EQ(Drain(sim),
            "N0CALL>VORR30,WIDE2-2*,RELAY:>Net tonight\r"
            "N0CALL>VORR30,WIDE2-2*,RELAY:=3858.80N/07629.40W-\r");
  EXPECT_NE(t.ReadFile("TNCSIM.LOG").find("N0CALL>VORR30,WIDE2-2,RELAY:>Net tonight"),
            std::string::npos);
}

TEST(SimTnc, DeliversTrafficAtItsPaceAndLoops) {
  TestProgram t;
  t.WriteFile("SYSTEM\\T.SIM",
              "# a comment\r\nloop 100\r\n0 Q3A>APVORN:one\r\n10.5 Q3B>APVORN:two\r\n"
              "bad line\r\n-5 Q3C>APVORN:negative\r\n");
  SimTnc sim(t.platform(), "SYSTEM\\T.SIM");
  EXPECT_EQ(sim.TrafficLines(), 2);
  t.platform().Pause(50);
  EXPECT_EQ(Drain(sim), "");  // nothing in command mode
  sim.Write("conv\r");
  EXPECT_EQ(Drain(sim), "conv\r\nQ3A>APVORN:one\r");
  t.platform().Pause(10);
  EXPECT_EQ(Drain(sim), "");
  t.platform().Pause(0.6);
  EXPECT_EQ(Drain(sim), "Q3B>APVORN:two\r");
  t.platform().Pause(89.5);
  EXPECT_EQ(Drain(sim), "Q3A>APVORN:one\r");
  // After hours without reading, no burst of old lines: the loop goes on from now.
  t.platform().Pause(3 * 3600 + 5);
  EXPECT_LE(Drain(sim).size(), std::string("Q3A>APVORN:one\rQ3B>APVORN:two\r").size());
}

TEST(SimTnc, OutputIsBoundedWhenNobodyReads) {
  TestProgram t;
  std::string traffic = "loop 10\r\n";
  for (int i = 0; i < 200; ++i)
    traffic += std::to_string(i * 0.01) + " Q3A>APVORN:>" + std::string(60, 'x') + "\r\n";
  t.WriteFile("SYSTEM\\T.SIM", traffic);
  SimTnc sim(t.platform(), "SYSTEM\\T.SIM");
  sim.Write("conv\r");
  for (int i = 0; i < 100; ++i) {
    t.platform().Pause(1);
    sim.BytesWaiting();
  }
  EXPECT_LE(sim.BytesWaiting(), 4096);
}

// Loop periods and offsets out of all measure: a round still lasts a second at least, lines
// past a day are left out, and the simulator never spins.
TEST(SimTnc, LoopPeriodAndOffsetsAreBounded) {
  struct Case {
    const char* traffic;
    int lines;
    size_t per_round;  // bytes one round delivers
  } cases[] = {
      {"0 Q3A>APVORN:one\r\nloop 1e-300\r\n", 1, 15},
      {"0 Q3A>APVORN:one\r\nloop -5\r\n", 1, 15},
      {"0 Q3A>APVORN:one\r\n1e308 Q3B>APVORN:far\r\n86401 Q3C>APVORN:late\r\nloop 1e308\r\n", 1,
       15},
  };
  for (const auto& c : cases) {
    TestProgram t;
    t.WriteFile("SYSTEM\\T.SIM", c.traffic);
    SimTnc sim(t.platform(), "SYSTEM\\T.SIM");
    EXPECT_EQ(sim.TrafficLines(), c.lines) << c.traffic;
    sim.Write("conv\r");
    Drain(sim);
    t.platform().Pause(10.5);
    EXPECT_LE(Drain(sim).size(), 11 * c.per_round) << c.traffic;
  }
}

// The whole link against the simulator: start-up set-up, traffic taken, restore at quit.
TEST(SimTnc, RunsTheDemonstrationStation) {
  TestProgram t;
  Program& p = t.program();
  SimTnc* sim = nullptr;
  p.platform.SetPortOpener([&](const std::string&, int baud) -> std::unique_ptr<core::SerialPort> {
    std::string error;
    auto port = platform::OpenDevice(t.platform(), "sim", baud, error);
    sim = dynamic_cast<SimTnc*>(port.get());
    return port;
  });
  p.core.Stations[0] = core::PadTo("N0CALL   *@221200z3858.80N/07629.40W-", 80);
  p.config.TncEnabled = -1;
  p.config.TncPort = "COM1:";
  p.config.TncBaud = "4800";
  radio::OpenPorts(p);
  ASSERT_TRUE(sim);
  EXPECT_TRUE(sim->Converse());
  EXPECT_EQ(sim->Setting("MYCALL"), "N0CALL");
  EXPECT_EQ(sim->Setting("ECHO"), "OFF");  // from the shipped INITTAPR.TNC
  EXPECT_EQ(sim->Setting("UNPROTO"), "VORR30");
  radio::DiscardTncInput(p);
  double end = p.platform.Elapsed() + 120;
  while (p.platform.Elapsed() < end) app::MainLoopPass(p);
  EXPECT_GE(p.core.PacketCount, 10);
  bool kent = false;
  for (const auto& line : p.core.RawLines) kent = kent || core::Left(line, 7) == "Q3KENT>";
  EXPECT_TRUE(kent);
  for (const auto& line : p.core.RawLines) EXPECT_EQ(line.find("cmd:"), std::string::npos) << line;

  radio::RefreshTnc(p);
  EXPECT_EQ(sim->Setting("UNPROTO"), "VORR30 VIA WIDE");
  EXPECT_EQ(sim->Setting("BTEXT").rfind("!3858.80N/07629.40W-VORN QRT @", 0), 0u);
  EXPECT_TRUE(sim->Converse());

  radio::ExitTnc(p, "X");
  EXPECT_FALSE(sim->Converse());
  EXPECT_EQ(sim->Setting("BEACON"), "E 30");
  EXPECT_EQ(sim->Setting("ECHO"), "ON");  // from the shipped RESTORE.TNC
  EXPECT_EQ(sim->Setting("AUTOLF"), "ON");
}

// The demonstration station's own beacons, as the simulator logs them: the position 2 s and
// the status 8 s after the ports open, then at growing intervals; its object likewise.
TEST(SimTnc, LogsTheOwnBeaconsAtTheBackedOffTimes) {
  TestProgram t;
  Program& p = t.program();
  // No traffic: a query from another station would bring the beacons forward.
  p.platform.SetPortOpener([&](const std::string&, int) -> std::unique_ptr<core::SerialPort> {
    return std::make_unique<SimTnc>(t.platform(), "NOFILE.SIM");
  });
  p.core.Stations[0] = core::PadTo("N0CALL   *@221200z3858.80N/07629.40W-Annapolis", 80);
  p.core.Heard[0] = core::PadTo("N0CALL    221200 >221200zNet tonight", 80);
  p.core.StationCount = 1;
  p.core.Stations[1] = core::PadTo("FIELDDAY  +221200z3900.00N/07630.00W;Field day", 80);
  p.core.StationTxCount[1] = 30;
  p.config.TncEnabled = -1;
  p.config.TncPort = "COM1:";
  p.config.TncBaud = "4800";
  const double start = p.platform.Seconds();
  radio::OpenPorts(p);
  double end = p.platform.Elapsed() + 400;
  while (p.platform.Elapsed() < end) app::MainLoopPass(p);

  std::vector<std::string> log;
  ASSERT_EQ(p.platform.Disk().ReadLines("TNCSIM.LOG", log), core::FileStatus::Ok);
  std::map<std::string, std::vector<double>> sent;  // by the report's first character
  for (const auto& line : log) {
    auto colon = line.find(':', 9);
    if (core::Mid(line, 10, 17) != "N0CALL>VORR30,WID" || colon == std::string::npos) continue;
    double at = core::Val(core::Mid(line, 1, 2)) * 3600 + core::Val(core::Mid(line, 4, 2)) * 60 +
                core::Val(core::Mid(line, 7, 2));
    sent[line.substr(colon + 1, 1)].push_back(at - start);
  }
  const auto& positions = sent["="];
  const auto& statuses = sent[">"];
  const auto& objects = sent[";"];
  ASSERT_GE(positions.size(), 5u);
  ASSERT_GE(statuses.size(), 1u);
  ASSERT_GE(objects.size(), 3u);
  // At the first housekeeping steps after they fall due, once the path is programmed.
  EXPECT_GE(positions[0], 2);
  EXPECT_LE(positions[0], 10);
  EXPECT_GE(statuses[0], 8);
  EXPECT_LE(statuses[0], 18);
  // Each gap about twice the one before (1.65 to 2.15 times, plus 2 s), sent at the first
  // housekeeping step after it falls due (some 5 s apart).
  for (const auto* times : {&positions, &objects}) {
    for (size_t i = 2; i < times->size(); ++i) {
      double before = (*times)[i - 1] - (*times)[i - 2], gap = (*times)[i] - (*times)[i - 1];
      EXPECT_GT(gap + 5, before * 1.5) << i;
      EXPECT_LT(gap, before * 2.6 + 12) << i;
    }
  }
  // The status waits about 600 s: one only in these 400 s.
  EXPECT_EQ(statuses.size(), 1u);
}

// The shipped traffic is well formed, made up, and around the demonstration station.
TEST(ShippedTraffic, IsWellFormedAndNearAnnapolis) {
  TestProgram t;
  std::vector<std::string> lines;
  ASSERT_EQ(t.platform().Disk().ReadLines("SYSTEM\\TRAFFIC.SIM", lines), core::FileStatus::Ok);
  const std::regex entry(
      R"(^(\d+(\.\d+)?) (([A-Z0-9]{3,6})(-\d{1,2})?)>([A-Z0-9-]+)((,[A-Z0-9-]+\*?)*):(.+)$)");
  const std::regex position(R"((\d{2})(\d{2}\.\d{2})N.(\d{3})(\d{2}\.\d{2})W)");
  int entries = 0, positions = 0;
  double last = -1;
  std::string kinds;
  for (const auto& line : lines) {
    if (line.empty() || line[0] == '#' || core::Left(line, 5) == "loop ") continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
    ++entries;
    double at = std::stod(m[1]);
    EXPECT_GE(at, last) << line;
    last = at;
    EXPECT_EQ(m[4].str()[0], 'Q') << "made-up calls begin with Q: " << line;
    std::string info = m[9];
    kinds += info[0];
    // The demonstration station appears only as the addressee of messages.
    if (info.find("N0CALL") != std::string::npos) {
      EXPECT_EQ(core::Left(info, 8), ":N0CALL ") << line;
    }
    std::smatch pm;
    if (std::regex_search(info, pm, position)) {
      ++positions;
      double lat = std::stod(pm[1]) + std::stod(pm[2]) / 60;
      double lon = std::stod(pm[3]) + std::stod(pm[4]) / 60;
      double miles = 69.1 * std::hypot(lat - 38.98, (lon - 76.49) * std::cos(38.98 * M_PI / 180));
      EXPECT_LT(miles, 65) << line;
    }
  }
  EXPECT_GE(entries, 40);
  EXPECT_GE(positions, 20);
  for (char kind : std::string("!=@;):>_`$T[}?D"))
    EXPECT_NE(kinds.find(kind), std::string::npos) << "no report of kind " << kind;
}

}  // namespace
