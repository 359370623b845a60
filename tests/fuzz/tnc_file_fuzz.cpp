// Feeds arbitrary TNC init and restore files to the command file sender, with a TNC that
// takes everything, and to the TNC set-up and hand-back that read them; or the same bytes as
// what the TNC says while its answers are awaited, and to the receive loop after.

#include <cstdint>
#include <memory>
#include <string>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "radio/tnc.h"
#include "support/test_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  vornfuzz::WriteInput("SYSTEM/INITTAPR.TNC", input);
  vornfuzz::WriteInput("SYSTEM/RESTORE.TNC", input);
  vornfuzz::Station st;
  Program& p = st.p;
  auto port = std::make_shared<vorntest::FakePort::Shared>();
  p.radio.TncDevice = std::make_unique<vorntest::FakePort>(port);
  p.config.TncEnabled = core::kOn;
  p.config.TncType = 0;
  try {
    if (data[0] & 8) {
      port->input = input;
      p.radio.TncBuffer = "half a line";
      radio::RefreshTnc(p);
      for (int i = 0; i < 4 && radio::TncInputPending(p); ++i) radio::PollTnc(p);
    } else if (data[0] & 1) {
      radio::InitTnc(p, 1);
    } else if (data[0] & 2) {
      st.platform.PushKeys({"\r"});
      radio::ExitTnc(p, data[0] & 4 ? "Q" : "X");
    } else {
      radio::SendCommandFile(p, "SYSTEM\\INITTAPR.TNC");
    }
  } catch (const core::ProgramExit&) {
  } catch (const core::FatalError&) {
  }
  st.Check(input);
  return 0;
}
