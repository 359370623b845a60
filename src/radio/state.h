#pragma once
// The radio subsystem's state: the TNC and second-port settings (kept in the configuration
// file; the values below are those of a new configuration: the first-run answers' defaults
// where the set-up asks, else the file's defaults), and the run-time state of the ports.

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
  int TncEnabled = -1;            // switch: a TNC is attached
  std::string TncPort = "COM1:";  // "COM1:".."COM4:" or "NONE"
  std::string TncBaud = "4800";   // digits; compared as text for the pause factor
  int TncType = kTncTapr;
  int DualPort = 0;     // 0 single port, 1 dual-band Kantronics KAM, 2 AEA PK-900/PK-2232
  int NetMode = 0;      // 0 TNC station, -1 network station without TNC, 1 network master
  int SpecialMode = 0;  // switch: the unproto destination becomes "SPCL"
  std::string Port2Name = "NONE";
  std::string Port2Baud = "4800";
  int GpsOnPort2 = 0;   // switch: a GPS is attached to the second port
  int WxOnPort2 = 0;    // kind of weather station on the second port, 0 none
  int GpsPortMode = 0;  // 0 TNC only, -1 a GPS shares the TNC port, 99 "My$" mode
  int HspGps = 0;       // 0 no HSP cable, -1 HSP switched by DTR, -2 the same, polled with Ctrl-E
  std::string HfAlias = "ECHO";
  std::string VhfAlias = "RELAY";
  std::string DigiPath = " VIA WIDE";  // " VIA " + digipeaters, or empty

  // --- run time -----------------------------------------------------------------------------
  std::unique_ptr<core::SerialPort> TncDevice;  // file 1; null when closed or lost
  std::unique_ptr<core::SerialPort> Port2Device;  // file 2
  // "TNC" while the main loop reads the TNC port; another word while GPS, WX or DF input
  // has it.
  std::string PortMode = "TNC";
  std::string UnprotoCommand = "UN VORR30";
  std::string TncPath;      // the path last sent with the unproto command
  double LastTxTime = 0;    // clock time of the last line handed to the TNC
  std::string TncBuffer;    // received text not yet ended by a carriage return
  std::string TncLine;      // the line ReadTncLine took
  int ModemControl = kDtrBit | kRtsBit;  // DTR and RTS of the TNC port as last set
  double HspSwitchTime = 0;  // last switch of the shared port to the GPS
  double HspReturnTime = 0;  // last return to the TNC
  // A lost or missing device is tried again every so often; its loss is reported once.
  bool TncLost = false;
  bool Port2Lost = false;
  bool TncNeedsInit = false;  // the device came back: initialise it at the next poll
  double TncRetryTime = 0;
  double Port2RetryTime = 0;
};

}  // namespace radio
