#pragma once
// The radio subsystem's state: the run-time state of the TNC port and the second port.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/platform.h"

struct Program;

namespace radio {

// One step of the TNC traffic the main loop carries on across its passes (radio/exchange.h).
struct ExchangeStep {
  enum class Kind { Send, Pause, Read, Discard, Hold, Release, Call, Wait };
  Kind kind = Kind::Send;
  std::string bytes;                   // Send
  double seconds = 0;                  // Pause: its length; Read: the time-out; Wait: how often
  double start = -1;                   // Elapsed() when a Pause or Read began
  std::function<void(Program&)> call;  // Call
  std::function<bool(Program&)> done;  // Wait: true once the wait is over
};

// TncType values.
constexpr int kTncAea = -1;
constexpr int kTncTapr = 0;
constexpr int kTncKantronics = 3;
constexpr int kTncThd7 = 4;
// A KISS modem or TNC behind a kiss: device, which answers the commands as a text TNC does.
constexpr int kTncKiss = 5;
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

  // --- traffic carried on by later passes ---------------------------------------------------
  std::deque<ExchangeStep> Exchange;
  int ExchangeInsert = -1;          // where a running step's own steps go (-1: at the end)
  bool ExchangeRunning = false;     // the steps are being carried on
  bool Queueing = false;            // TNC traffic is queued rather than sent at once
  bool HoldingInput = false;        // answers are awaited: received lines wait for them
  std::string HeldLines;            // heard packets kept back from the answers, for the decoder
  double ExchangeWakeAt = 0;        // Elapsed() when the waiting step is due again
  bool HousekeepingQueued = false;  // housekeeping's traffic has not all gone yet

  // --- beacon schedule (the transmit schedule sends what has come due) --------------------
  // Due times are clock seconds since midnight; answers to other stations' queries move them
  // forward. The intervals grow after every send (BackOff).
  double NextPositionTime = 0;
  double NextStatusTime = 0;
  double StatusInterval = 300;   // 8 after a new status text
  double PositionInterval = 30;  // 4 after the position or comment changed
  double NextObjectTime = 0;     // the soonest due time among own objects (the count-down)
  bool ObjectsPresent = false;   // own objects exist
  double LastTickTime = -1;      // clock at the previous ScheduleTick (midnight check)
  double LastXmtKeyTime = 0;     // the last accepted XMT command
  std::string LastSentPosition;  // the position packet last sent
  // When the weather entry set a temporary own symbol (0: none); it reverts after 1800 s.
  double ManualWxTime = 0;
  int DigiCheckOff = 0;  // switch: no missing-digipeat warning
  // A packet queued (by a query) for the next schedule display, sent once.
  std::string DeferredPacket;
  bool DeferredPending = false;
  double LoadSampleTime = 0;     // start of the channel-load sample
  long LoadSampleCount = 0;      // PacketCount at that start
  double LastMapRedrawTime = 0;  // the periodic map redraw

  // --- digipeater paths ---------------------------------------------------------------------
  std::string SendPath;  // the path wanted for the next transmission
};

}  // namespace radio
