#pragma once
// A station N0CALL-9 on the manual clock with a fake TNC on COM1: received lines go through
// the decoder, and what the station sends is read back packet by packet.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/clock_stamps.h"
#include "core/program.h"
#include "core/text.h"
#include "decode/packet.h"
#include "support/test_program.h"

namespace vorntest {

class MessagingTest : public ::testing::Test {
 protected:
  MessagingTest() : p(t.program()) {
    p.core.Stations[0] = core::PadTo("N0CALL-9  =221200z3858.80N/07629.40W-Home station", 80);
    p.config.TncEnabled = -1;
    p.config.TncPort = "COM1:";
    p.config.TncBaud = "9600";
    p.config.DigiPath = " VIA WIDE";
    p.radio.TncPath = p.config.DigiPath;
    std::string error;
    p.radio.TncDevice = p.platform.OpenSerial("COM1", 9600, error);
    core::ClockStamps(p);
    // A prompt left waiting for a key the test did not give ends the test, not the run.
    auto script = t.dir() / "end.keys";
    std::ofstream(script) << "wait 120\nquit\n";
    std::string script_error;
    EXPECT_TRUE(t.platform().LoadScript(script.string(), script_error)) << script_error;
  }

  void Feed(const std::string& line) { decode::DecodePacket(p, line); }
  // The packets written to the TNC since the last call, one per carriage return.
  std::vector<std::string> Sent() {
    std::vector<std::string> packets;
    std::string line;
    for (char c : com1->written) {
      if (c == '\r') {
        if (!line.empty()) packets.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    com1->written.clear();
    return packets;
  }
  void Wait(double seconds) { t.platform().Pause(seconds); }
  // Adds an outgoing line as stored: prefix, addressee, text and number, due at once.
  void AddOut(const std::string& line) {
    auto& c = p.config;
    c.OutCount += 1;
    c.OutLines[static_cast<size_t>(c.OutCount)] = line;
    c.NextMsgTime[static_cast<size_t>(c.OutCount)] = p.platform.Seconds() - 1;
    c.MsgInterval[static_cast<size_t>(c.OutCount)] = 8;
  }

  TestProgram t{false};
  Program& p;
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
};

}  // namespace vorntest
