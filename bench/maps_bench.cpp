// The map redraw: DrawMap on the largest shipped map (3000 records, 199
// labels) into the raster, with the map already resident as after the
// first drawing.  Goal: well under a millisecond, so a redraw is never felt.

#include <benchmark/benchmark.h>

#include "core/program.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "support/test_program.h"

namespace {

void Prepare(vorntest::TestProgram& t, float lat, float lon, float range) {
  Program& p = t.program();
  maps::LoadMapList(p);
  p.maps.ViewLat = lat, p.maps.ViewLon = lon, p.maps.ViewRange = range;
  maps::ChooseMap(p);
}

void BM_DrawMapCountry(benchmark::State& state) {
  vorntest::TestProgram t;
  Prepare(t, 38.5f, 96, static_cast<float>(state.range(0)));
  Program& p = t.program();
  for (auto _ : state) {
    maps::DrawMap(p);
    benchmark::ClobberMemory();
  }
  const auto& slot = p.maps.Slots[static_cast<std::size_t>(p.maps.CurSlot)];
  state.counters["records"] = slot.SlotPointCount;
  state.counters["labels"] = slot.SlotLabelCount;
}
BENCHMARK(BM_DrawMapCountry)->Arg(1024)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_PlotMapLinesCountry(benchmark::State& state) {
  vorntest::TestProgram t;
  Prepare(t, 38.5f, 96, 1024);
  Program& p = t.program();
  for (auto _ : state) {
    maps::PlotMapLines(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlotMapLinesCountry)->Unit(benchmark::kMicrosecond);

void BM_DrawMapBay(benchmark::State& state) {
  vorntest::TestProgram t;
  Prepare(t, 38.6f, 76.4f, 32);
  Program& p = t.program();
  for (auto _ : state) {
    maps::DrawMap(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawMapBay)->Unit(benchmark::kMicrosecond);

}  // namespace
