#pragma once
// The radio subsystem's state: the run-time state of the TNC port and the second port.

#include <memory>
#include <string>

#include "core/platform.h"

namespace radio {

// TncType values.
constexpr int kTncAea = -1;
constexpr int kTncTapr = 0;
constexpr int kTncKantronics = 3;
constexpr int kTncThd7 = 4;
constexpr int kTncPacComm = 8;
constexpr int kTncPico = 9;

// Modem-control register bits of the TNC port.
constexpr int kDtrBit = 1;
constexpr int kRtsBit = 2;

struct State {
  // --- settings -----------------------------------------------------------------------------
  // The TNC and port settings (TncEnabled, TncPort, TncBaud, TncType, DualPort, NetMode,
  // SpecialMode, Port2Name, Port2Baud, WxOnPort2, GpsPortMode, HspGps, HfAlias, VhfAlias,
  // DigiPath, HfMode) live in config::State with the rest of the configuration file.
  int GpsOnPort2 = 0;  // switch: a GPS is attached to the second port

  // --- run time -----------------------------------------------------------------------------
  std::unique_ptr<core::SerialPort> TncDevice;    // file 1; null when closed or lost
  std::unique_ptr<core::SerialPort> Port2Device;  // file 2
  // "TNC" while the main loop reads the TNC port; another word while GPS, WX or DF input
  // has it.
  std::string PortMode = "TNC";
  std::string UnprotoCommand = "UN VORR30";
  std::string TncPath;                   // the path last sent with the unproto command
  double LastTxTime = 0;                 // clock time of the last line handed to the TNC
  std::string TncBuffer;                 // received text not yet ended by a carriage return
  std::string TncLine;                   // the line ReadTncLine took
  double TncHeardTime = 0;               // Elapsed() when the TNC last sent bytes
  int ModemControl = kDtrBit | kRtsBit;  // DTR and RTS of the TNC port as last set
  double HspSwitchTime = 0;              // last switch of the shared port to the GPS
  double HspReturnTime = 0;              // last return to the TNC
  // A lost or missing device is tried again every so often; its loss is reported once.
  bool TncLost = false;
  bool Port2Lost = false;
  bool TncNeedsInit = false;      // the device came back: initialise it at the next poll
  bool TncConnecting = false;     // a network connect is under way
  bool TncReportFailure = false;  // ... begun at start, so its failure is reported
  double TncRetryTime = 0;
  double Port2RetryTime = 0;

  // --- beacon due times (the transmit schedule sends what has come due) -------------------
  // Answers to other stations' queries move these forward.
  double NextPositionTime = 0;
  double NextStatusTime = 0;
};

}  // namespace radio
