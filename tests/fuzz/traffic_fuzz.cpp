// Feeds arbitrary traffic files to the TNC simulator and runs it in converse mode for a
// simulated hour in steps the first bytes choose: it must deliver in bounded pieces and
// never spin.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/serial/sim_tnc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  vornfuzz::WriteInput("SYSTEM/TRAFFIC.FZZ", input);
  platform::ManualClock* clock = nullptr;
  auto owned = std::make_unique<platform::ManualClock>();
  clock = owned.get();
  platform::HeadlessPlatform platform(vornfuzz::ProgramDir(), std::move(owned));
  platform::SimTnc sim(platform, "SYSTEM\\TRAFFIC.FZZ");
  sim.Write("\x03");
  sim.Write("K\r");
  double step = 0.05 + data[0] * 0.5;  // up to about two minutes
  int rounds = 40 + data[1] * 4;
  for (int i = 0; i < rounds; ++i) {
    clock->Pause(step);
    int waiting = sim.BytesWaiting();
    if (waiting < 0 || waiting > 1 << 16)
      vornfuzz::Fault("waiting " + std::to_string(waiting), input);
    std::string got = sim.Read(4096);
    if (got.size() > 4096) vornfuzz::Fault("read more than asked", input);
  }
  return 0;
}
