#pragma once
// The TNC port: opening the ports, setting up the TNC, the command pause, the receive loop,
// re-programming the TNC's own beacon, the terminal modes, the HSP switch and restoring the
// TNC at quit.

#include <string>
#include <string_view>

struct Program;

namespace core {
class SerialPort;
}

namespace radio {

// The standard command pause: it ends each command with a carriage return.
constexpr double kCommandPause = 0.05;
// Longest received line kept; longer text without a carriage return is cut into lines.
constexpr size_t kMaxTncLine = 2048;

// Opens the TNC port and initialises the TNC, then opens the second port.
void OpenPorts(Program& p);
// mode 0: the fixed commands only; 1: the kind's init file first; 999: asks for the file.
void InitTnc(Program& p, int mode);
// The pause after every TNC command (see the speed factors); 0.05 writes the carriage return.
void TncPause(Program& p, double seconds);
// Takes one line into p.radio.TncLine, waiting at most timeout seconds for its carriage
// return; the rest stays in p.radio.TncBuffer.
void ReadTncLine(Program& p, double timeout);
// Takes the TNC's lines into the decoder: what waits, read in blocks, within one pass's share
// of time and bytes; the rest waits for the next pass.
void PollTnc(Program& p);
// Received text that PollTnc should take now without more bytes arriving: a complete line,
// a full receive buffer, or a line end that never came.
bool TncInputPending(Program& p);
// The main loop's idle: until a key, a window event or a byte from a device may have come,
// at most max_seconds; not at all while received text waits.
void IdleForInput(Program& p, double max_seconds);
// Re-programs the TNC's beacon text and unproto path before a status beacon.
void RefreshTnc(Program& p);
// The standard pause, then drops everything the TNC sent.
void FlushTnc(Program& p);
// Interactive terminal to the TNC: kind "T" (or "") the TNC, "G" the GPS through HSP; the
// notice is the text that announced the mode.
void TncTerminal(Program& p, const std::string& kind, const std::string& notice);
void EnterTerminal(Program& p, const std::string& notice);
// Terminal to the device on the second port.
void Port2Terminal(Program& p);
// Switches the shared port to the GPS (true) or back to the TNC (false). While TNC traffic
// is queued, a queueing caller's switch to the GPS does nothing; another's waits for it.
void SwitchHsp(Program& p, bool to_gps);
// At quit: the TNC's own beacon, "SYSTEM\RESTORE.TNC" and the notes; quit_key "Q" asks
// for the beacon interval. Shows the "not found" line when the restore file is missing.
void ExitTnc(Program& p, const std::string& quit_key = "X");

// Bytes waiting on the TNC port while it is in TNC mode; 0 when closed or handed elsewhere.
// A lost device is opened again from here every few seconds.
int TncBytesWaiting(Program& p);
// Drops whatever the TNC sent before we were ready.
void DiscardTncInput(Program& p);
// Writes bytes to the TNC as they are, without a line end.
void WriteTnc(Program& p, std::string_view bytes);
// Writes a command and takes the standard pause.
void TncCommand(Program& p, std::string_view command);
// Sends an init-format file: "*" lines skipped, every other line with the standard pause.
// False when the file cannot be read.
bool SendCommandFile(Program& p, const std::string& dos_path);
// The second port's device, or nullptr; a lost device is opened again every few seconds.
core::SerialPort* Port2(Program& p);

// The own callsign: slot 0's Call field without trailing blanks.
std::string OwnCall(const Program& p);
// The init file name part of a TNC kind ("TAPR", "AEA", "KAN", "THD7", "PACC", "PICO").
std::string KindName(int tnc_type);

}  // namespace radio
