/*
 * Chooses a port implementation by the prefix of the device text and hands ownership of it to the
 * caller, or returns null with a reason in `error`. Prefixes are compared on a lower-cased copy,
 * but what follows them is cut from the text as written, so paths and options keep their case.
 * Feed, GPS and KISS devices are built in two layers: the link is opened first, then moved into
 * the wrapper that speaks the protocol. Text that matches no prefix is opened as a tty path.
 */
#include "platform/serial/devices.h"

#include "core/text.h"
#include "platform/serial/kiss_tnc.h"
#include "platform/serial/net_feeds.h"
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
  if (lower.rfind("feed:", 0) == 0) {
    FeedOptions options;
    if (!ParseFeedOptions(name.substr(5), options, error)) return nullptr;
    auto link = OpenTcp(options.host_port, error);
    if (!link) return nullptr;
    return std::make_unique<FeedTnc>(std::move(link), std::move(options), VORN_VERSION);
  }
  if (lower.rfind("gpsd:", 0) == 0) {
    std::string host_port = name.substr(5);
    // The daemon's own port unless another is named ("gpsd:localhost", "gpsd:[::1]:2947").
    if (host_port.find(':') == std::string::npos || host_port.back() == ']') host_port += ":2947";
    auto link = OpenTcp(host_port, error);
    if (!link) return nullptr;
    return std::make_unique<GpsdPort>(std::move(link));
  }
  // "kiss:tcp:HOST:PORT" or "kiss:/dev/ttyUSB0[@SPEED]": a KISS modem behind the text TNC.
  if (lower.rfind("kiss:", 0) == 0) {
    std::string rest = name.substr(5);
    std::unique_ptr<core::SerialPort> link;
    if (core::LCase(rest).rfind("tcp:", 0) == 0) {
      link = OpenTcp(rest.substr(4), error);
    } else {
      int speed = baud;
      // Splits at the last "@": "/dev/ttyUSB0@9600" opens "/dev/ttyUSB0" at 9600, and without one
      // the caller's baud stands.
      if (size_t at = rest.rfind('@'); at != std::string::npos) {
        speed = static_cast<int>(core::Val(rest.substr(at + 1)));
        rest.resize(at);
      }
      link = OpenTty(rest, speed, error);
    }
    if (!link) return nullptr;
    return std::make_unique<KissTnc>(std::move(link));
  }
  if (lower.rfind("tcp:", 0) == 0) return OpenTcp(name.substr(4), error);
  // Must come before the tty fallback, which would otherwise take an empty name or "none" as a
  // path.
  if (name.empty() || lower == "none") {
    error = "no device";
    return nullptr;
  }
  return OpenTty(name, baud, error);
}

}  // namespace platform
