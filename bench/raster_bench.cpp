// Paint and Circle as symbols and plots use them: a small ring filled in, a large one, and
// the outline alone. The raster is drawn into directly, without a program around it.

#include <benchmark/benchmark.h>

#include "core/raster.h"

namespace {

void BM_Circle(benchmark::State& state) {
  core::Raster r;
  const int radius = static_cast<int>(state.range(0));
  for (auto _ : state) {
    r.Circle(320, 175, radius, 14);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Circle)->Arg(4)->Arg(40)->Arg(160);

// Fills the inside of a ring of this radius; the same pixels are filled on every pass.
void BM_PaintRing(benchmark::State& state) {
  core::Raster r;
  const int radius = static_cast<int>(state.range(0));
  r.Circle(320, 175, radius, 15);
  for (auto _ : state) {
    r.Paint(320, 175, 4, 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintRing)->Arg(4)->Arg(40)->Arg(160);

// A symbol's worth: outline then fill, as a plotted station draws it.
void BM_FilledSymbol(benchmark::State& state) {
  core::Raster r;
  int x = 20;
  for (auto _ : state) {
    r.Circle(x, 100, 5, 15);
    r.Paint(x, 100, 12, 15);
    x = x >= 600 ? 20 : x + 12;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FilledSymbol);

}  // namespace
