#pragma once
// The only door to the outside world. Everything the station needs from a PC (screen, keys,
// mouse, speaker, clock, serial ports, printer, shell, files) is reached through Platform, so
// the same program runs in a window, headless, and inside tests on a manual clock.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/raster.h"

namespace core {

class Files;

// Key strings: one character, or character 0 followed by the PC scan code.
std::string ExtendedKey(int scan_code);
namespace scan {
constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
              kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
              kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83, kCtrlPgDn = 118,
              kCtrlPgUp = 132;
}  // namespace scan
// The PC scan code of a letter key (for Alt with a letter); 0 for anything else.
int LetterScanCode(char letter);

struct MouseState {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
};

// Whether a modem-control line could be driven. Ptys and sockets have no lines.
enum class LineControl { Done, Unsupported, Failed };

// A byte stream standing for one of COM1..COM4.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Bytes that can be read now without waiting.
  virtual int BytesWaiting() = 0;
  // At most max_bytes of the waiting bytes; never blocks.
  virtual std::string Read(int max_bytes) = 0;
  // False when the device failed (it is then closed; see Failed()).
  virtual bool Write(std::string_view bytes) = 0;
  virtual LineControl SetDtr(bool on) = 0;
  virtual LineControl SetRts(bool on) = 0;
  virtual void Close() = 0;
  // True once the device has gone away (end of file, I/O error, hang-up, peer closed).
  virtual bool Failed() const = 0;
  // What stands behind the port, for notices ("/dev/pts/3", "tcp:host:8001", "sim").
  virtual std::string Describe() const = 0;
  // A descriptor that becomes readable when bytes arrive, for the idle wait; -1 when the port
  // has none (it is then looked at after a short wait).
  virtual int WaitHandle() const { return -1; }
  // True while written bytes wait for the device to take them.
  virtual bool Sending() const { return false; }
  // True while the device is still being reached (a network connect in progress): nothing
  // can be written or read yet. A connect that fails or times out makes the port Failed().
  virtual bool Connecting() { return false; }
};

// A tone as it was queued, for the headless log and tests.
struct ToneEvent {
  double at_s = 0;  // clock time when queued
  double hz = 0;
  double ticks = 0;     // 1 tick = 1/18.2 s
  double starts_s = 0;  // Elapsed() when it begins to sound, after everything queued before it
};

// Thrown by the key script's "quit" (and by the error box's "Q") to end the program at once.
struct ProgramExit {
  int code = 0;
};

class Platform {
 public:
  virtual ~Platform();

  // --- screen -----------------------------------------------------------------------------
  Raster& Screen() { return raster_; }
  const Raster& Screen() const { return raster_; }
  // Graphics mode 9 (640x350x16), 8 (640x200x16), 2 (640x200x2) or 0 (plain text, dozing:
  // 350 lines, 16 colours). Setting a mode clears both pages and resets the palette, as the
  // adapter does. False when the display refuses the mode; the raster is unchanged then.
  bool SetMode(int mode);
  int Mode() const { return mode_; }
  bool AllowTextRows(int rows) const { return rows <= 25 || !refusals_.rows43; }
  bool AllowSecondPage() const { return !refusals_.second_page; }
  // Shows the visual page now (the backends also do it while idle).
  virtual void Present() {}
  // Writes the visual page as a PNG; false on failure.
  bool Screenshot(const std::string& host_path) const;

  // What the display refuses; the headless backend is told these, so fallbacks can be tested.
  struct Refusals {
    bool mode9 = false;
    bool mode8 = false;
    bool rows43 = false;
    bool second_page = false;
  };
  void SetRefusals(Refusals refusals) { refusals_ = refusals; }

  // --- keyboard and mouse -----------------------------------------------------------------
  // The next key string, or "" when none waits; script keys come before the keyboard.
  // Never blocks. Throws ProgramExit when the script says "quit".
  std::string ReadKey();
  // Queues keys as if typed (tests).
  void PushKeys(const std::vector<std::string>& keys);
  bool LoadScript(const std::string& host_path, std::string& error);
  bool ScriptDone() const;
  // Reset: true when a mouse is present.
  virtual bool ResetMouse() { return false; }
  virtual MouseState ReadMouse() { return {}; }
  virtual void SetMousePosition(int x, int y) { (void)x, (void)y; }
  // The window was closed or the process was asked to stop.
  virtual bool CloseRequested() { return false; }

  // --- sound ------------------------------------------------------------------------------
  // Queues a tone that plays in the background after those queued before it, so the loop
  // never waits for the speaker; 20000 Hz is a timed silence. A queue more than a minute
  // behind drops new tones rather than growing without end.
  void Tone(double hz, double ticks);
  // Elapsed() time at which everything queued has sounded.
  double SoundEnd() const { return sound_end_s_; }
  const std::vector<ToneEvent>& ToneLog() const { return tone_log_; }
  void ClearToneLog() { tone_log_.clear(); }

  // --- clock ------------------------------------------------------------------------------
  // Seconds since local midnight; drops to 0 at midnight.
  virtual double Seconds() = 0;
  // Seconds since start, never turning back (script waits, time-outs).
  virtual double Elapsed() = 0;
  // "MM-DD-YYYY" and "HH:MM:SS", local time (the system's time zone with its summer time).
  virtual std::string DateText() = 0;
  virtual std::string TimeText() = 0;
  // DateText's month and year as numbers, for sums that need no text.
  virtual void MonthAndYear(int& month, int& year) = 0;
  // The same in UTC.
  virtual std::string UtcDateText() = 0;
  virtual std::string UtcTimeText() = 0;
  virtual void SetTimeOfDay(int hour, int minute, int second) = 0;
  // Waits on the real clock, or advances the manual clock.
  virtual void Pause(double seconds) = 0;
  // Gives the processor away until input may have arrived (a key, a window event, a byte on
  // one of the wake handles), at most max_seconds and never past a scripted key's time.
  void Idle(double max_seconds, std::span<const int> wake_handles = {});

  // --- random numbers ---------------------------------------------------------------------
  // A fresh number in [0, 1).
  double Random();
  void Reseed(unsigned seed) { random_state_ = seed ? seed : 1; }

  // --- serial ports -----------------------------------------------------------------------
  // Opens "COM1".."COM4" at the given speed; nullptr with a reason when it cannot.
  std::unique_ptr<SerialPort> OpenSerial(const std::string& com, int baud, std::string& error);
  // The device a COM name stands for: the command line, then SYSTEM\DEVICES.SYS.
  std::string DeviceFor(const std::string& com) const;
  void SetDevice(const std::string& com, const std::string& device);
  // Tests replace device opening with their own ports.
  using PortOpener = std::function<std::unique_ptr<SerialPort>(const std::string& com, int baud)>;
  void SetPortOpener(PortOpener opener) { port_opener_ = std::move(opener); }

  // --- printer, shell, files, command line ------------------------------------------------
  // One print job of one or more lines ("\n" between them). LPT1 is the spool file LPT1.PRN
  // in the program directory (CR LF lines, appended), or the command SYSTEM\DEVICES.SYS
  // names ("LPT1: lpr"), run without a shell with the text on its input. False on failure.
  virtual bool Print(std::string_view text);
  // Runs the user's shell in the terminal the program was started from and waits for it;
  // false, with nothing run, when there is no such terminal.
  virtual bool RunShell();
  Files& Disk() { return *files_; }
  const std::string& CommandLine() const { return command_line_; }
  void SetCommandLine(std::string text) { command_line_ = std::move(text); }

 protected:
  explicit Platform(std::unique_ptr<Files> files);
  // Keys from the backend's own input (window events).
  virtual std::string ReadDeviceKey() { return {}; }
  // False on a manual clock, which moves only when the program waits.
  virtual bool RealTime() const { return true; }
  // The backend's idle wait; the manual clock simply moves on by the time.
  virtual void WaitForInput(double max_seconds, std::span<const int> wake_handles) = 0;
  // Plays a queued tone on the backend's sound device, if it has one.
  virtual void PlayTone(double hz, double ticks) { (void)hz, (void)ticks; }
  // Called by SetMode after the raster changed, so a window can resize.
  virtual void ModeChanged() {}

  Raster raster_;

 private:
  struct Script;
  int mode_ = 0;
  Refusals refusals_;
  std::vector<ToneEvent> tone_log_;
  double sound_end_s_ = 0;
  std::unique_ptr<Files> files_;
  std::string command_line_;
  unsigned random_state_ = 12345;
  std::unique_ptr<Script> script_;
  std::vector<std::string> pushed_keys_;
  std::map<std::string, std::string> devices_;
  PortOpener port_opener_;
};

}  // namespace core
