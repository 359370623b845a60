// Feeds arbitrary map lists to the list reader, then chooses and draws the map for the view
// the list gives (the first byte: draw or not), and checks the list within its capacity.

#include <cstdint>
#include <string>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "maps/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vornfuzz::WriteInput("MAPLISTS/MAPLIST.FZZ", input);
  vornfuzz::Station st;
  Program& p = st.p;
  try {
    maps::SetMapDefaults(p);
    p.maps.MapListSuffix = "FZZ";
    maps::LoadMapList(p);
    if (p.maps.MapListCount < 0 || p.maps.MapListCount > maps::kMapListSize)
      vornfuzz::Fault("MapListCount " + std::to_string(p.maps.MapListCount), input);
    if (data[0] & 1) maps::RecallView(p, 1);
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  if (p.maps.CurMapEntry < 0 || p.maps.CurMapEntry > maps::kMapListSize)
    vornfuzz::Fault("CurMapEntry " + std::to_string(p.maps.CurMapEntry), input);
  st.Check(input);
  return 0;
}
