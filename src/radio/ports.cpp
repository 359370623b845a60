// The two serial ports as the radio subsystem holds them: opening, writing, and taking a
// device again after it was lost.

#include <algorithm>

#include "core/errors.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "radio/exchange.h"
#include "radio/tnc.h"

namespace radio {

namespace {

// How often a missing or lost device is tried again.
constexpr double kReopen_s = 5;
// Reads per discard, so a device that never stops talking cannot hold the program.
constexpr int kMaxDiscardReads = 64;

// "COM1:" -> "COM1"; "" for "NONE" and anything that is not a port name.
std::string ComName(const std::string& port) {
  std::string name = core::UCase(core::Trim(port));
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name.size() == 4 && core::Left(name, 3) == "COM" && name[3] >= '1' && name[3] <= '4')
    return name;
  return {};
}

int BaudOf(const std::string& text) {
  int baud = static_cast<int>(core::Val(text));
  return baud > 0 ? baud : 4800;
}

std::unique_ptr<core::SerialPort> Open(Program& p, const std::string& port, const std::string& baud,
                                       bool quiet) {
  std::string com = ComName(port);
  if (com.empty()) return nullptr;
  std::string error;
  auto device = p.platform.OpenSerial(com, BaudOf(baud), error);
  if (device && device->Describe().rfind("/dev/pts/", 0) == 0)
    core::ShowHelpLine(p, " " + com + ": is the pseudo-terminal " + device->Describe(), 11);
  if (!device && !quiet) {
    core::ShowHelpLine(p, " " + com + ": " + error, 12);
    // The station runs on without the device; it is tried again later.
    core::ReportError(p, core::error::kDeviceFault);
  }
  return device;
}

// Reports a device that went away, once; it is then tried again every few seconds (the
// retry of an I/O error, spread out so that a device that stays away costs nothing).
void Lose(Program& p, std::unique_ptr<core::SerialPort>& device, bool& lost, double& retry,
          const std::string& port) {
  std::string what = device ? device->Describe() : std::string();
  device.reset();
  lost = true;
  retry = p.platform.Elapsed();
  core::ShowHelpLine(p, " " + ComName(port) + ": " + what + " lost", 12);
  core::ReportError(p, core::error::kDeviceIo);
}

bool Alive(const std::unique_ptr<core::SerialPort>& device) { return device && !device->Failed(); }

}  // namespace

std::string OwnCall(const Program& p) { return core::RTrim(core::Left(p.core.Stations[0], 9)); }

std::string KindName(int tnc_type) {
  switch (tnc_type) {
    case kTncAea: return "AEA";
    case kTncKantronics: return "KAN";
    case kTncThd7: return "THD7";
    case kTncKiss: return "KISS";
    case kTncPacComm: return "PACC";
    case kTncPico: return "PICO";
    default: return "TAPR";
  }
}

void OpenPorts(Program& p) {
  auto& r = p.radio;
  if (core::IsOn(p.config.TncEnabled)) {
    r.TncDevice = Open(p, p.config.TncPort, p.config.TncBaud, false);
    r.TncRetryTime = p.platform.Elapsed();
    r.TncLost = !r.TncDevice && !ComName(p.config.TncPort).empty();
    r.ModemControl = kDtrBit | kRtsBit;
    r.TncBuffer.clear();
    // A network device still connecting is set up from the loop once it answers.
    r.TncConnecting = r.TncDevice && r.TncDevice->Connecting();
    r.TncReportFailure = r.TncConnecting;
    if (r.TncConnecting) {
      r.TncNeedsInit = true;
    } else if (r.TncDevice) {
      InitTnc(p, 1);
    }
  }
  // The first beacons: the position soon, the status once the TNC has settled.
  double now = p.platform.Seconds();
  r.NextStatusTime = now + 8;
  r.NextPositionTime = now + 2;
  bool port2_wanted = core::IsOn(r.GpsOnPort2) || p.config.WxOnPort2 != 0;
  if (port2_wanted && ComName(p.config.Port2Name) != ComName(p.config.TncPort)) {
    r.Port2Device = Open(p, p.config.Port2Name, p.config.Port2Baud, false);
    r.Port2RetryTime = p.platform.Elapsed();
    r.Port2Lost = !r.Port2Device && !ComName(p.config.Port2Name).empty();
  }
}

namespace {

// A connect under way: false until it has ended. One that fails was never a device: it is
// said as an opening failure (at start only) and tried again later.
bool Connected(Program& p) {
  auto& r = p.radio;
  if (!r.TncConnecting || !r.TncDevice) return true;
  if (r.TncDevice->Connecting()) return false;
  r.TncConnecting = false;
  std::string com = ComName(p.config.TncPort);
  if (r.TncDevice->Failed()) {
    std::string what = r.TncDevice->Describe();
    r.TncDevice.reset();
    r.TncLost = true;
    r.TncRetryTime = p.platform.Elapsed();
    if (r.TncReportFailure) {
      core::ShowHelpLine(p, " " + com + ": " + what + ": no answer", 12);
      core::ReportError(p, core::error::kDeviceFault);
    }
    r.TncReportFailure = false;
    return false;
  }
  if (!r.TncReportFailure)
    core::ShowHelpLine(p, " " + com + ": " + r.TncDevice->Describe() + " is back", 10);
  r.TncReportFailure = false;
  return true;
}

}  // namespace

int TncBytesWaiting(Program& p) {
  auto& r = p.radio;
  if (!Connected(p)) return 0;
  if (r.TncDevice && r.TncDevice->Failed())
    Lose(p, r.TncDevice, r.TncLost, r.TncRetryTime, p.config.TncPort);
  if (!r.TncDevice && r.TncLost && core::IsOn(p.config.TncEnabled) &&
      p.platform.Elapsed() - r.TncRetryTime > kReopen_s) {
    r.TncRetryTime = p.platform.Elapsed();
    r.TncDevice = Open(p, p.config.TncPort, p.config.TncBaud, true);
    if (r.TncDevice) {
      r.TncLost = false;
      r.TncBuffer.clear();
      r.TncNeedsInit = true;
      r.TncConnecting = r.TncDevice->Connecting();
      if (r.TncConnecting) return 0;
      core::ShowHelpLine(
          p, " " + ComName(p.config.TncPort) + ": " + r.TncDevice->Describe() + " is back", 10);
    }
  }
  if (r.TncNeedsInit && r.TncDevice) {
    // It may have been switched off meanwhile: set it up as at start.
    r.TncNeedsInit = false;
    r.TncBuffer.clear();
    InitTnc(p, 1);
  }
  if (!r.TncDevice || r.PortMode != "TNC") return 0;
  int waiting = r.TncDevice->BytesWaiting();
  if (r.TncDevice->Failed()) return 0;  // reported on the next call
  return waiting;
}

void WriteTnc(Program& p, std::string_view bytes) {
  if (Queueing(p)) {
    if (!bytes.empty()) QueueSend(p, std::string(bytes));
    return;
  }
  FinishExchange(p);
  WriteTncNow(p, bytes);
}

void WriteTncNow(Program& p, std::string_view bytes) {
  auto& r = p.radio;
  if (!Alive(r.TncDevice) || bytes.empty()) return;
  if (!r.TncDevice->Write(bytes)) Lose(p, r.TncDevice, r.TncLost, r.TncRetryTime, p.config.TncPort);
}

void TncCommand(Program& p, std::string_view command) {
  WriteTnc(p, command);
  TncPause(p, kCommandPause);
}

void DiscardTncInput(Program& p) {
  auto& r = p.radio;
  if (Queueing(p)) return QueueDiscard(p);
  FinishExchange(p);
  r.TncBuffer.clear();
  if (!Alive(r.TncDevice)) return;
  for (int i = 0; i < kMaxDiscardReads; ++i) {
    int waiting = r.TncDevice->BytesWaiting();
    if (waiting <= 0) break;
    r.TncDevice->Read(waiting);
  }
}

core::SerialPort* Port2(Program& p) {
  auto& r = p.radio;
  if (r.Port2Device && r.Port2Device->Failed())
    Lose(p, r.Port2Device, r.Port2Lost, r.Port2RetryTime, p.config.Port2Name);
  if (!r.Port2Device && r.Port2Lost && p.platform.Elapsed() - r.Port2RetryTime > kReopen_s) {
    r.Port2RetryTime = p.platform.Elapsed();
    r.Port2Device = Open(p, p.config.Port2Name, p.config.Port2Baud, true);
    if (r.Port2Device) r.Port2Lost = false;
  }
  return r.Port2Device.get();
}

bool SendCommandFile(Program& p, const std::string& dos_path) {
  std::vector<std::string> lines;
  if (!core::FileOk(p, p.platform.Disk().ReadLines(dos_path, lines), dos_path)) return false;
  for (const auto& line : lines) {
    if (!line.empty() && line[0] == '*') continue;
    TncCommand(p, line);
    InOrder(p, [line](Program& p) { core::ShowStatusLine(p, line, 0); });
  }
  return true;
}

}  // namespace radio
