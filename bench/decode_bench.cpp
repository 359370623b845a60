// The packet decoder on a mixed feed: positions plain and compressed, Mic-E, status texts,
// objects, messages between other stations, DX spots, queries, weather and noise, from more
// stations than the table holds, so that it is full and keeps turning over.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/clock_stamps.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/packet.h"
#include "decode/report_rows.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace {

// stations: how many different senders the feed has (the table holds 95).
std::vector<std::string> MixedFeed(size_t count, int stations) {
  std::mt19937 random(4242);
  int n = 0;
  auto call = [&] {
    n = static_cast<int>(random() % static_cast<unsigned>(stations));
    return "K" + std::to_string(n % 10) + "X" +
           std::string(1, static_cast<char>('A' + n / 10 % 26)) + std::to_string(n / 260);
  };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  auto lat = [&] { return "3" + digits(3) + "." + digits(2) + "N"; };
  auto lon = [&] { return "07" + digits(3) + "." + digits(2) + "W"; };
  const std::vector<std::string> paths = {"APVORN,WIDE1-1", "APVORN,DIGI1*,WIDE2-1", "APVR30", "APVORN",
                                          "GPSLK,RELAY*"};
  std::vector<std::string> feed;
  while (feed.size() < count) {
    std::string head = call() + ">" + paths[random() % paths.size()] + ":";
    switch (random() % 14) {
      case 0:
      case 1:
      case 2: feed.push_back(head + "!" + lat() + "/" + lon() + ">Mobile " + digits(3)); break;
      case 3:
        feed.push_back(head + "@" + digits(6) + "z" + lat() + "/" + lon() + "_090/005g010t045r000");
        break;
      case 4: feed.push_back(head + "=/5L!!<*e7>7P[Compressed"); break;
      case 5: feed.push_back(call() + ">S3PU5Z,WIDE1-1:`r(:nPb>/`0A1FMic-E " + digits(2)); break;
      case 6:
      case 7: feed.push_back(head + ">Status text number " + digits(2)); break;
      case 8:
        // Each station has one object of its own.
        feed.push_back(head + ";OB" + core::PadTo(std::to_string(n), 7) + "*" + digits(6) + "z" +
                       lat() + "/" + lon() + "#Object");
        break;
      case 9:
        feed.push_back(head + ":" + core::PadTo(call(), 9) + ":Message text{" + digits(2));
        break;
      case 10: feed.push_back(head + "DX de K1TTT:  14025.0  JA1ABC  cw " + digits(4) + "z"); break;
      case 11: feed.push_back(head + "[FM18LV]Grid"); break;
      case 12: feed.push_back(head + "?VORN? 38.98,-76.49 , " + digits(2)); break;
      default: feed.push_back("\x01noise" + digits(20)); break;
    }
  }
  return feed;
}

// plot: carry out the plot requests too (the receive loop does), which stores each position
// through the station display; on_map: with the map page shown, as the program runs, so that
// every stored position in view is drawn with its symbol.
void DecodeFeed(benchmark::State& state, bool plot, bool on_map = false) {
  vorntest::TestProgram t(false);
  Program& p = t.program();
  p.core.Stations[0] = core::PadTo("N0CALL    =221200z3858.80N/07629.40W-Home", 80);
  core::ClockStamps(p);
  if (on_map) {
    // A view over the whole of the feed's area (30-40 N, 70-80 W).
    auto& m = p.maps;
    m.ViewLat = 35, m.ViewLon = 75, m.ViewRange = 700;
    m.CosViewLat = std::cos(m.ViewLat / 57.296);
    maps::UpdateProjection(p);
    p.core.CurPage = " MP";
  }
  const auto feed = MixedFeed(20000, static_cast<int>(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    p.core.LastRxTime = p.platform.Seconds();
    decode::DecodePacket(p, feed[next]);
    if (plot) decode::RunPlotRequests(p);
    // The receive loop draws what the lines left once per poll of up to 100 lines.
    if (++next % 100 == 0) decode::ShowPacketReports(p);
    if (next == feed.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["stations"] = p.core.StationCount;
}
// A channel of 40 stations with their objects, which the table holds; a busy one of 200, more
// than it holds; and a feed in which nearly every line comes from a station not heard before,
// the table turning over with each.
void BM_DecodeMixedFeed(benchmark::State& state) { DecodeFeed(state, true); }
BENCHMARK(BM_DecodeMixedFeed)->Arg(40)->Arg(200)->Arg(100000)->MinTime(2.0);

// The same with the map page shown.
void BM_DecodeMixedFeedOnMap(benchmark::State& state) { DecodeFeed(state, true, true); }
BENCHMARK(BM_DecodeMixedFeedOnMap)->Arg(40)->Arg(200)->Arg(100000)->MinTime(2.0);

// The decoder's own share: the same feeds without storing and plotting the positions.
void BM_DecodeOnly(benchmark::State& state) { DecodeFeed(state, false); }
BENCHMARK(BM_DecodeOnly)->Arg(40)->Arg(200)->Arg(100000)->MinTime(2.0);

}  // namespace
