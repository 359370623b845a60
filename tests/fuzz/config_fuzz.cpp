// Feeds arbitrary files to the configuration reader and checks the round trip: the settings
// read, written, read into a fresh station and written again, give the same file.

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "maps/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  vornfuzz::WriteInput("CFIGQEL.FZZ", input);
  vornfuzz::Station a;
  std::vector<std::string> first;
  try {
    config::SetDefaults(a.p);
    maps::SetMapDefaults(a.p);
    a.p.config.ConfigName = "\\CFIGQEL.FZZ";
    config::LoadConfig(a.p);
    a.Check(input);
    first = config::ConfigLines(a.p);
  } catch (const core::FatalError&) {
    return 0;
  } catch (const core::ProgramExit&) {
    return 0;
  }
  if (a.p.core.Stations[0].size() != core::kRecordWidth)
    vornfuzz::Fault("the own record is not a record", input);

  vornfuzz::Station b;
  config::SetDefaults(b.p);
  maps::SetMapDefaults(b.p);
  if (!config::ReadConfigLines(b.p, first))
    vornfuzz::Fault("a written configuration does not read", input);
  auto second = config::ConfigLines(b.p);
  vornfuzz::SameLines(first, second, "the configuration", input);
  return 0;
}
