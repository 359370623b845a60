// CPU time of the station standing idle: the real main loop, headless, on the real clock,
// for 10 seconds. An idle station must leave the processor alone (well under 1 % of a core).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>

#include "app/main_loop.h"
#include "core/program.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;

// User and system time of the whole process, all threads included, so only the difference between
// two calls means anything.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleMainLoop(benchmark::State& state) {
  constexpr double kRun_s = 10;
  std::string pattern = (fs::temp_directory_path() / "vorn-idle-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, so pattern must be a writable buffer and
  // afterwards holds the directory's real name.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  fs::path dir = pattern;
  if (fs::exists(vorntest::SourceDir() / "data"))
    fs::copy(vorntest::SourceDir() / "data", dir, fs::copy_options::recursive);
  for (auto _ : state) {
    platform::HeadlessPlatform platform(dir, std::make_unique<platform::RealClock>());
    auto program = std::make_unique<Program>(platform);
    app::StartUp(*program);
    // Both readings are taken after StartUp, which keeps its one-off work out of the figure. 0.05
    // s of CPU over 10 s of wall time gives 0.5 %.
    double cpu_start = CpuSeconds();
    double start = platform.Elapsed();
    long passes = 0;
    while (platform.Elapsed() - start < kRun_s) {
      app::MainLoopPass(*program);
      ++passes;
    }
    double wall = platform.Elapsed() - start;
    double cpu = CpuSeconds() - cpu_start;
    state.counters["cpu_percent"] = 100 * cpu / wall;
    state.counters["passes_per_s"] = passes / wall;
    if (100 * cpu / wall >= 1) state.SkipWithError("idle running takes 1 % of a core or more");
  }
  fs::remove_all(dir);
}

// One iteration is enough, as the body runs for 10 s by itself; a second would start on whatever
// the first left in the directory.
BENCHMARK(BM_IdleMainLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
