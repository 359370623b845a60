// Feeds arbitrary packets to a station whose map page is shown, at a view and on a map the
// first bytes choose (centre, range, which map of the list, screen height), so that every
// symbol is drawn at arbitrary places, across and beyond the edges; checks the tables after
// every line, as the decoder's fuzzer does.

#include <cstdint>
#include <string>

#include "core/errors.h"
#include "decode/packet.h"
#include "decode/report_rows.h"
#include "fuzz/fuzz_support.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 4, size - 4);
  vornfuzz::Station st;
  Program& p = st.p;
  if (data[0] & 1) st.UseLowScreen();
  try {
    maps::SetMapDefaults(p);
    maps::LoadMapList(p);
    if (p.maps.MapListCount > 0) p.maps.CurMapEntry = 1 + data[3] % p.maps.MapListCount;
    p.maps.ViewLat = static_cast<float>(data[1] * 0.35 - 10);
    p.maps.ViewLon = static_cast<float>(data[2] * 0.7 - 20);
    p.maps.ViewRange = static_cast<float>(1 << ((data[0] >> 1) & 15));
    p.config.CallLabels = data[0] & 0x20 ? core::kOn : core::kOff;
    maps::DrawMap(p);
    for (const auto& line : vornfuzz::SplitLines(input)) {
      p.core.LastRxTime = st.platform.Seconds();
      decode::DecodePacket(p, line);
      decode::RunPlotRequests(p);
      st.Check(input);
      if (p.core.Stations[0] != vornfuzz::OwnRecord())
        vornfuzz::Fault("the own record changed", input);
    }
    decode::ShowPacketReports(p);
    if (data[0] & 0x40) maps::DrawMap(p);
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  st.Check(input);
  return 0;
}
