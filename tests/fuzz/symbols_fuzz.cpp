// Feeds arbitrary symbol-name files (SYSTEM\Symbols.145) to their reader, then picks symbols
// by name with the keys the first byte chooses and draws the symbol chart.

#include <cstdint>
#include <string>

#include "core/errors.h"
#include "display/state.h"
#include "display/symbols.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vornfuzz::WriteInput("SYSTEM/Symbols.145", input);
  vornfuzz::Station st;
  Program& p = st.p;
  try {
    display::LoadSymbolNames(p);
    if (p.display.SymbolNameCount < 0 || p.display.SymbolNameCount > display::kSymbolNames)
      vornfuzz::Fault("SymbolNameCount " + std::to_string(p.display.SymbolNameCount), input);
    static const char* const kWords[] = {"C", "W", "H", "J", "S", "X", "1", ""};
    st.platform.PushKeys({kWords[data[0] & 7], "\r", "1", "\r", "\r", "\r"});
    (void)display::PickSymbol(p);
    if (data[0] & 8) {
      st.platform.PushKeys({"\r", "\r", "\r"});
      display::SymbolChart(p);
    }
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  st.Check(input);
  return 0;
}
