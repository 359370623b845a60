// Redrawing every station after a map drawing: RedrawStations with a full table of 96
// stations in view (cars with courses and labels, weather stations, objects, houses, some
// faded) into the raster. Goal: under 0.5 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace {

constexpr double kLat = 38.98, kLon = 76.49;

void Fill(Program& p) {
  auto& m = p.maps;
  m.ViewLat = static_cast<float>(kLat), m.ViewLon = static_cast<float>(kLon), m.ViewRange = 16;
  m.CosViewLat = std::cos(m.ViewLat / 57.296);
  maps::UpdateProjection(p);
  auto& s = p.core;
  s.CurPage = " MP";
  s.ZuluStamp = "221200z";
  const char* symbols[] = {"/>", "/_", "/-", "/#",  "\\#", "/k",
                           "/[", "/O", "/a", "\\T", "/y",  "5&"};
  const char* comments[] = {"090/030/", "225/005/g010t045r000",
                            "",         "PHG5130/",
                            "",         "000/045/",
                            "",         "/A=001200",
                            "",         "",
                            "",         ""};
  for (int i = 0; i <= 95; ++i) {
    double lat = kLat + 0.28 * std::sin(i * 0.7);
    double lon = kLon + 0.33 * std::cos(i * 1.3);
    int k = i % 12;
    std::string call = "K" + std::to_string(i) + "ABC";
    std::string stamp = i % 9 == 0 ? "220800z" : "221150z";
    std::string kind = k == 7 ? "*" : "@";
    s.Stations[static_cast<size_t>(i)] =
        core::PadTo(core::PadTo(call, 9) + " " + kind + stamp +
                        core::FormatLatLon(lat, lon, symbols[k][0], symbols[k][1]) + comments[k],
                    80);
  }
  s.StationCount = 95;
}

void BM_ClearOnly(benchmark::State& state) {
  vorntest::TestProgram t;
  for (auto _ : state) {
    t.screen().Clear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMicrosecond);

void BM_RedrawStations96(benchmark::State& state) {
  vorntest::TestProgram t;
  Program& p = t.program();
  Fill(p);
  for (auto _ : state) {
    // A fresh screen each time, as after the map's own clearing.
    t.screen().Clear();
    display::RedrawStations(p);
    benchmark::ClobberMemory();
  }
  state.counters["stations"] = p.core.StationCount + 1;
}
BENCHMARK(BM_RedrawStations96)->Unit(benchmark::kMicrosecond);

}  // namespace
