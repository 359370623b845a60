#pragma once
// A fresh station on the manual clock (12:00 on the 22nd, so ZuluStamp is "221200z"), with
// the own call N0CALL near Annapolis, fed monitor lines as the receive loop hands them over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/clock_stamps.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/packet.h"
#include "decode/report_rows.h"
#include "support/test_program.h"

namespace vorntest {

// The own record: 38.98 N, 76.49 W.
inline const std::string kOwnRecord =
    core::PadTo("N0CALL    =221200z3858.80N/07629.40W-Home station", 80);

// An 80-character record or list line from its significant text.
inline std::string R(const std::string& text) { return core::PadTo(text, 80); }
// The same with `tail` written from column `col`.
inline std::string R(const std::string& text, int col, const std::string& tail) {
  std::string line = R(text);
  core::SetMid(line, col, tail);
  return line;
}

class DecodeTest : public ::testing::Test {
 protected:
  DecodeTest() : t(false), p(t.program()) {
    p.core.Stations[0] = kOwnRecord;
    core::ClockStamps(p);
  }

  // One line as the receive loop hands it over: the time it was taken, then decoding and
  // the plot requests.
  void Feed(const std::string& line) {
    p.core.LastRxTime = p.platform.Seconds();
    decode::DecodePacket(p, line);
    decode::RunPlotRequests(p);
    decode::ShowPacketReports(p);
  }
  void Feed(const std::vector<std::string>& lines) {
    for (const auto& line : lines) Feed(line);
  }
  void Wait(double seconds) { t.platform().Pause(seconds); }

  // The record of a call, or "" when it has no slot.
  std::string Record(const std::string& call) {
    int slot = Slot(call);
    return slot < 0 ? std::string() : p.core.Stations[slot];
  }
  int Slot(const std::string& call) {
    int keep = p.core.CurStation;
    core::FindStation(p, call);
    int slot = p.core.CurStation;
    p.core.CurStation = keep;
    return slot;
  }
  std::string Heard(const std::string& call) {
    int keep = p.core.CurHeard;
    core::FindHeard(p, call);
    std::string line = p.core.CurHeard < 0 ? std::string() : p.core.Heard[p.core.CurHeard];
    p.core.CurHeard = keep;
    return line;
  }
  std::string NewestStatus() { return p.core.StatusLines[p.core.StatusCount]; }
  const std::string& Trace() { return p.core.PacketTrace; }

  TestProgram t;
  Program& p;
};

}  // namespace vorntest
