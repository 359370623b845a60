#include "platform/serial/devices.h"

#include "core/text.h"
#include "platform/serial/ports.h"
#include "platform/serial/sim_tnc.h"

namespace platform {

namespace {
constexpr char kDefaultTraffic[] = "SYSTEM\\TRAFFIC.SIM";
}

std::unique_ptr<core::SerialPort> OpenDevice(core::Platform& platform, const std::string& device,
                                             int baud, std::string& error) {
  std::string name = core::Trim(device);
  std::string lower = core::LCase(name);
  if (lower == "sim") return std::make_unique<SimTnc>(platform, kDefaultTraffic);
  // "sim:FILE" replays another traffic file of the program directory.
  if (lower.rfind("sim:", 0) == 0) return std::make_unique<SimTnc>(platform, name.substr(4));
  if (lower == "pty") return OpenPty(error);
  if (lower.rfind("tcp:", 0) == 0) return OpenTcp(name.substr(4), error);
  if (name.empty() || lower == "none") {
    error = "no device";
    return nullptr;
  }
  return OpenTty(name, baud, error);
}

}  // namespace platform
