// Feeds arbitrary map files to the map reader in place of the first map of the list, and
// draws the map at a view chosen by the first bytes (centre and range), in either screen
// height; checks the slot within its capacities.

#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);
  vornfuzz::WriteInput("MAPS/FUZZ.MAP", input);
  vornfuzz::Station st;
  Program& p = st.p;
  if (data[0] & 1) st.UseLowScreen();
  try {
    maps::SetMapDefaults(p);
    maps::LoadMapList(p);
    p.maps.MapList[1].MapName = "FUZZ";
    p.maps.CurMapEntry = 1;
    p.maps.ViewLat = static_cast<float>(25 + data[1] % 25);
    p.maps.ViewLon = static_cast<float>(65 + data[2] % 60);
    p.maps.ViewRange = static_cast<float>(1 << ((data[0] >> 1) & 15));
    maps::DrawMap(p);
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  for (const auto& slot : p.maps.Slots) {
    if (slot.SlotPointCount < 0 || slot.SlotPointCount > maps::kMaxPoints)
      vornfuzz::Fault("SlotPointCount " + std::to_string(slot.SlotPointCount), input);
    if (slot.SlotLabelCount < 0 || slot.SlotLabelCount > maps::kMaxLabels)
      vornfuzz::Fault("SlotLabelCount " + std::to_string(slot.SlotLabelCount), input);
  }
  st.Check(input);
  return 0;
}
