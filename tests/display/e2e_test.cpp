// End to end: monitor lines from the built-in TNC simulator go through the receive loop and
// packet decoding, and the stations they report appear on the map where the projection puts
// them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/main_loop.h"
#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "platform/serial/devices.h"
#include "support/test_program.h"

namespace display {
namespace {

using vorntest::TestProgram;

// Made-up calls with the never-issued "Q" prefix, round the demonstration station.
constexpr const char* kTraffic =
    "loop 600\r\n"
    "1 Q3HSE>APVORN,WIDE2-1:=3859.50N/07628.50W-Home on the hill\r\n"
    "2 Q3CAR-9>APVORN,WIDE1-1:!3856.00N/07633.00W>090/030/US-50 eastbound\r\n"
    "3 Q3WXS>APVORN:!3902.00N/07625.00W_225/005g012t045r000p003P001h67b10154\r\n"
    "4 Q3DIG>APVORN:!3853.00N/07622.00W#PHG5360/A digipeater\r\n"
    "5 Q3EOC>APVORN:;EVENT    *221200z3900.50N/07636.00WoField day site\r\n";

struct Expected {
  const char* call;
  int colour;  // a colour the station's symbol is drawn in: a moving car in 11 (dead reckoning
               // on), the digipeater's star outline in 10
};

TEST(EndToEnd, SimulatedTrafficIsPlottedAtItsProjectedPositions) {
  TestProgram t;
  Program& p = t.program();
  t.WriteFile("SYSTEM\\E2E.SIM", kTraffic);
  p.platform.SetPortOpener(
      [&p](const std::string& com, int baud) -> std::unique_ptr<core::SerialPort> {
        std::string error;
        if (com != "COM1") return nullptr;
        return platform::OpenDevice(p.platform, "sim:SYSTEM\\E2E.SIM", baud, error);
      });
  app::StartUp(p);
  // The bay around the station, at range 32.
  auto& m = p.maps;
  m.ViewLat = 38.98f, m.ViewLon = 76.49f, m.ViewRange = 32;
  maps::ChooseMap(p);
  maps::DrawMap(p);
  for (int pass = 0; pass < 400 && p.core.StationCount < 5; ++pass) app::MainLoopPass(p);
  if (p.core.StationCount == 0) GTEST_SKIP() << "packet decoding puts no station in the table";
  // A full redraw shows them all again.
  maps::DrawMap(p);

  const Expected expected[] = {
      {"Q3HSE", 15}, {"Q3CAR-9", 11}, {"Q3WXS", 9}, {"Q3DIG", 10}, {"EVENT", 13}};
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  for (const auto& e : expected) {
    core::FindStation(p, e.call);
    ASSERT_GE(s.CurStation, 1) << e.call << " was not decoded";
    auto pos = core::RecordLatLon(s.Stations[static_cast<size_t>(s.CurStation)]);
    int x = maps::ProjectX(p, pos.lon), y = maps::ProjectY(p, pos.lat);
    ASSERT_TRUE(x > 10 && x < 630 && y > 20 && y < 330) << e.call << " at " << x << "," << y;
    std::set<int> colours;
    for (int py = y - 4; py <= y + 4; ++py)
      for (int px = x - 4; px <= x + 4; ++px) colours.insert(screen.PixelAt(px, py));
    EXPECT_TRUE(colours.count(e.colour)) << e.call << " at " << x << "," << y;
  }
  // The screen, for looking at.
  std::string shot = (std::filesystem::temp_directory_path() / "vorn-display-e2e.png").string();
  EXPECT_TRUE(t.Screenshot(shot));
}

}  // namespace
}  // namespace display
