// The interactive terminals to the TNC and to the second port, and the HSP switch.

#include <algorithm>

#include "core/console.h"
#include "core/morse.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "radio/exchange.h"
#include "radio/tnc.h"

namespace radio {

namespace {

constexpr int kAltX = 45;
constexpr char kEscape[] = "\x1b";
// Also the longest a quiet terminal loop idles before it looks at the device again.
constexpr double kKeyPoll_s = 0.05;

// Device output written over the screen from the cursor, wrapping to the top above the
// bottom row (which holds the terminal's own notice).
void TerminalPut(Program& p, char c) {
  auto& s = p.core;
  const int last_row = std::max(1, s.ScreenRows - 1);
  auto next_row = [&] {
    // With 25 rows the text runs through rows 1 to 24 and then starts again at 1; each new row is
    // blanked first, so that older text does not show through.
    s.CursorRow = s.CursorRow >= last_row ? 1 : s.CursorRow + 1;
    core::Locate(p, s.CursorRow, 1);
    core::Print(p, std::string(80, ' '));
    core::Locate(p, s.CursorRow, 1);
  };
  // A plain char may be signed: without the cast, bytes above 127 would be negative and be dropped
  // with the control characters.
  auto u = static_cast<unsigned char>(c);
  if (c == '\r') {
    s.CursorCol = 1;
  } else if (c == '\n') {
    next_row();
  } else if (c == '\b') {
    if (s.CursorCol > 1) s.CursorCol -= 1;
  } else if (u >= 32) {
    // The wrap waits for the next printable character, so a carriage return right after a full row
    // still acts on that row.
    if (s.CursorCol > 80) next_row();
    core::Print(p, std::string(1, c));
  }
}

}  // namespace

// DTR low gives the shared port to the GPS, DTR high to the TNC. ModemControl records the wanted
// lines even while the device is closed. An early return changes neither the lines nor
// HspSwitchTime.
void SwitchHsp(Program& p, bool to_gps) {
  auto& r = p.radio;
  if (to_gps && ExchangeBusy(p)) {
    // The TNC's traffic goes out first, or it would reach the GPS; from the loop the switch
    // is simply asked for again on a later pass.
    if (Queueing(p)) return;
    FinishExchange(p);
  }
  if (to_gps) {
    r.ModemControl &= ~kDtrBit;
    if (r.TncDevice) r.TncDevice->SetDtr(false);
    r.HspSwitchTime = p.platform.Seconds();
    core::ShowHelpLine(p, "Toggling for NMEA...", 10);
    if (p.config.HspGps == -2) WriteTnc(p, "\x05");
  } else {
    r.ModemControl |= kDtrBit | kRtsBit;
    if (r.TncDevice) {
      r.TncDevice->SetDtr(true);
      r.TncDevice->SetRts(true);
    }
    core::ShowHelpLine(p, "HSP returned to TNC...", 12);
    r.HspReturnTime = p.platform.Seconds();
    // What comes in around the switch is dropped, so that leftover GPS text is not taken for TNC
    // lines.
    TncPause(p, 0.1);
    DiscardTncInput(p);
  }
}

// Ctrl-C brings the TNC to its command prompt, without which the settings below would go out as
// text. On a connection, "K" then returns it to converse mode; otherwise it stays at the prompt.
void EnterTerminal(Program& p, const std::string& notice) {
  WriteTnc(p, "\x03");
  TncPause(p, 0.1);
  core::StopDozing(p);
  core::Locate(p, 1, 1);
  core::PrintLine(p, notice);
  core::PrintLine(p);
  core::Locate(p, 3, 1);
  TncCommand(p, "FLOW on");
  TncCommand(p, "BK off");
  TncCommand(p, "Echo ON");
  if (core::Left(notice, 8) == "*** CONN") {
    TncPause(p, 0.2);
    TncCommand(p, "K");
  }
  core::ShowStatusLine(
      p, "***  VORN is suspended.   Hit F8 to toggle HSP.   To restore   VORN, hit ESC  ***", 7);
}

// Device bytes go straight to the screen, past TncBuffer, so nothing read here is decoded. A
// notice with neither known beginning leaves the TNC's mode as it is.
void TncTerminal(Program& p, const std::string& kind, const std::string& notice) {
  auto& r = p.radio;
  auto& s = p.core;
  if (!core::IsOn(p.config.TncEnabled)) return;
  s.WhereAmI = "TNCcomms";
  bool hsp = kind == "G";
  SwitchHsp(p, hsp);
  if (core::Left(notice, 8) == "*** CONN") {
    core::SendMorse(p, "QRV");
    EnterTerminal(p, notice);
  } else if (core::Left(notice, 8) == "Entering") {
    EnterTerminal(p, notice);
  }
  // TncPause stretches short waits by baud rate: at 1200 baud this is 0.08 s, doubled for types
  // from kTncPacComm up. The answers to the set-up commands are then dropped.
  TncPause(p, 0.01);
  DiscardTncInput(p);
  if (s.ScreenMode != 2) core::Colour(p, 15, 1);
  core::Locate(p, 1, 1);
  // 240 s, or 360 s on HF, counted from the last key; device output does not extend it.
  const double idle_limit = 120 + 120 * (core::IsOn(p.config.HfMode) ? 2 : 1);
  double last_key = p.platform.Elapsed();
  bool after_backspace = false;
  bool alt_x = false;
  for (;;) {
    if (r.TncDevice) {
      int waiting = r.TncDevice->BytesWaiting();
      for (char c : waiting > 0 ? r.TncDevice->Read(waiting) : std::string()) {
        // Some TNCs answer a backspace with a back-slash.
        bool hidden = c == '\\' && after_backspace;
        after_backspace = false;
        if (!hidden) TerminalPut(p, c);
      }
    }
    std::string key = p.platform.ReadKey();
    if (key.empty()) {
      if (p.platform.Elapsed() - last_key > idle_limit || p.platform.CloseRequested()) break;
      p.platform.Present();
      p.platform.Idle(kKeyPoll_s);
      continue;
    }
    last_key = p.platform.Elapsed();
    // Tested before the write below, so neither Escape nor Alt-X reaches the TNC.
    if (key == kEscape) break;
    if (key == core::ExtendedKey(kAltX)) {
      alt_x = true;
      break;
    }
    WriteTnc(p, key);
    if (key == core::ExtendedKey(core::scan::kF8)) {
      hsp = !hsp;
      SwitchHsp(p, hsp);
    }
    if (key == "\b") {
      // From column 5 the mark is printed in column 4 and the cursor steps back onto it, so the
      // next character replaces it.
      if (s.CursorCol > 1) s.CursorCol -= 1;
      core::Print(p, std::string(1, '\x16'));
      if (s.CursorCol > 1) s.CursorCol -= 1;
      after_backspace = true;
    }
  }
  core::Colour(p, 15, p.config.BackgroundColour);
  // Alt-X leaves the TNC just as the user set it. Otherwise CONV must come last, since later lines
  // would be sent as text and not obeyed.
  if (!alt_x) {
    WriteTnc(p, "\x03");
    TncPause(p, 0.1);
    TncCommand(p, "Echo OFF");
    TncCommand(p, "FLOW off");
    TncCommand(p, "MCON off");
    TncCommand(p, "D");
    TncCommand(p, "CONV");
  }
  if (kind == "G") SwitchHsp(p, false);
  s.MapNeedsRedraw = true;
}

void Port2Terminal(Program& p) {
  auto& r = p.radio;
  auto& s = p.core;
  if (!core::IsOn(r.GpsOnPort2) && p.config.WxOnPort2 == 0) {
    core::Print(p, "COMM port not activated for that device...");
    return;
  }
  core::StopDozing(p);
  core::Locate(p, s.ScreenRows, 41);
  core::Print(p, "[ ***  Hit ESC to return to VORN *** ]");
  // Keys typed in the current line; 0 lets device output through.
  int column = 0;
  core::Locate(p, s.ScreenRows - 1, 1);
  for (;;) {
    // Between lines the device's output is shown as it comes; while a line is typed it waits.
    if (column == 0) {
      // Asked for afresh each time, as the port can be lost while the terminal is open.
      if (auto* port = Port2(p)) {
        int waiting = port->BytesWaiting();
        if (waiting > 0)
          for (char c : port->Read(waiting)) TerminalPut(p, c);
      }
    }
    std::string key = p.platform.ReadKey();
    if (key.empty()) {
      if (p.platform.CloseRequested()) break;
      p.platform.Present();
      p.platform.Idle(kKeyPoll_s);
      continue;
    }
    if (key == kEscape) break;
    // Output and typing share one cursor: its place in the output is kept while the key is echoed
    // on the bottom row.
    int row = s.CursorRow, col = s.CursorCol;
    column += 1;
    // The notice begins at column 41, so a 45th key overprints column 40.
    core::Locate(p, s.ScreenRows, std::min(column, 40));
    core::Print(p, key.size() == 1 ? key : std::string(" "));
    core::Locate(p, row, col);
    auto* port = Port2(p);
    // After a failed write the line feed is not tried either.
    if (port && !port->Write(key)) port = nullptr;
    if (key == "\r") {
      if (port) port->Write("\n");
      column = 0;
      core::Locate(p, s.ScreenRows - 1, 1);
    }
  }
  core::PrintLine(p);
  core::Print(p, "Enter next VORN command...");
}

}  // namespace radio
