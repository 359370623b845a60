/*
 * Sorts error numbers into three outcomes: skip, retry, or a thrown FatalError. FileOk and
 * FileStep pass file statuses to ReportError unchanged, and a fatal error unwinds to Guarded,
 * which shows the box and returns false. LastError links the two ends: ReportError sets it before
 * throwing, so Guarded knows the notice and sound were already given. IoRetries carries the count
 * of device failures from call to call until FileStep succeeds or the error turns fatal.
 */
#include "core/errors.h"

#include <exception>
#include <new>

#include "core/console.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/text.h"

namespace core {

namespace {

constexpr int kNoticeRow = 1;
constexpr int kNoticeColumn = 56;

// A refused display feature while the display is probed: only its fallback is recorded.
void RecordFallback(State& s) {
  // Probing is left as it is, so the code that probes has to set it back to None; until then an
  // illegal-function error is taken for a refused display feature.
  switch (s.Probing) {
    case State::Probe::Mode9: s.ScreenMode = 8; break;
    case State::Probe::Mode8: s.ScreenMode = 2; break;
    case State::Probe::Rows43: s.MaxRows = 25; break;
    case State::Probe::SecondPage: s.TwoPages = 0; break;
    case State::Probe::None: break;
  }
}

// What every error but the retried and the overflow ones starts with.
void NoteAndSound(Program& p, int number) {
  p.core.LastError = number;
  Locate(p, kNoticeRow, kNoticeColumn);
  core::SendMorse(p, "EH");
}

}  // namespace

Recovery ReportError(Program& p, int number, std::string_view file_name) {
  auto& s = p.core;
  s.LastError = number;
  // Outside a probe the same number matches no case in the switch below and is fatal.
  if (number == error::kIllegalFunction && s.Probing != State::Probe::None) {
    RecordFallback(s);
    return Recovery::Skip;
  }
  Locate(p, kNoticeRow, kNoticeColumn);
  // Counting from 0, five failures ask for a retry; the sixth finds IoRetries at 5, falls to the
  // default case and throws.
  if (number == error::kDeviceIo && s.IoRetries < kMaxIoRetries) {
    s.IoRetries += 1;
    Print(p, "I/O-glitch-");
    return Recovery::Retry;
  }
  if (number == error::kCommOverflow) {
    if (!IsOn(p.radio.GpsOnPort2)) Print(p, "Comm-buffer-overflow");
    if (s.WhereAmI == "TNCcomms") s.WhereAmI.clear();
    return Recovery::Skip;
  }
  core::SendMorse(p, "EH");
  // Cases that return are done with; those that break go on to the throw. Reading past the end
  // gets the sound but no text.
  switch (number) {
    case error::kDeviceTimeout:
    case 26:
    case error::kDeviceFault:
    case error::kOutOfPaper: PrintLine(p, "*DEVICE FAULT* "); return Recovery::Skip;
    case error::kFileNotFound:
      PrintLine(p, std::string(file_name) + "-NotFound");
      return Recovery::Skip;
    case error::kBadFileNumber:
      PrintLine(p, std::string(file_name) + "-Bad#");
      return Recovery::Skip;
    case error::kBadFileName:
      PrintLine(p, std::string(file_name) + "-BadName");
      return Recovery::Skip;
    case error::kDiskFull:
      PrintLine(p, std::string(file_name) + "-DiskFull");
      return Recovery::Skip;
    case error::kReadOnly:
      PrintLine(p, std::string(file_name) + "-ReadOnly");
      return Recovery::Skip;
    case error::kPastEnd: return Recovery::Skip;
    case error::kPathNotFound:
      PrintLine(p, "ERROR! Check your VORN SUBDIRECTORIES");
      return Recovery::Skip;
    case error::kSyntax: PrintLine(p, "SYNTAX-error"); break;
    default: break;
  }
  // A device that failed past the bound is given up like any other fatal failure.
  s.IoRetries = 0;
  throw FatalError{number};
}

bool FileOk(Program& p, FileStatus status, const std::string& file_name) {
  if (status == FileStatus::Ok) return true;
  // A device error still adds to IoRetries here, and once the bound is reached this call throws
  // instead of returning false.
  ReportError(p, static_cast<int>(status), file_name);
  return false;
}

// The step can run up to six times when the count starts at 0, so it must be repeatable from its
// beginning.
bool FileStep(Program& p, const std::string& file_name, const std::function<FileStatus()>& step) {
  for (;;) {
    FileStatus status = step();
    if (status == FileStatus::Ok) {
      p.core.IoRetries = 0;
      return true;
    }
    if (ReportError(p, static_cast<int>(status), file_name) != Recovery::Retry) return false;
  }
}

void ShowErrorBox(Program& p, int number) {
  auto& s = p.core;
  PrintLine(p);
  PrintLine(p, "***");
  Locate(p, 13, 1);
  p.platform.Screen().Box(0, 11 * s.RowHeight, 640, 17 * s.RowHeight, 12);
  if (number == error::kOutOfMemory) {
    PrintLine(p, "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  } else {
    PrintLine(p, "A$:" + s.Key);
    PrintLine(p, "C$:" + s.MenuAnswer);
    PrintLine(p, "ES$" + s.WhereAmI);
    p.devices.GpsInProgress = false;
  }
  Print(p, "ERROR" + PrintedNumber(number) + " See TROUBLE.TXT.  Hit ENTER to resume or Q to Quit");
  s.Key = LineInput(p);
  // The operator's "Q" ends the program as it stands: no quit prompt, no save, no TNC restore.
  if (UCase(s.Key) == "Q") throw ProgramExit{1};
  s.LastError = 0;
}

bool Guarded(Program& p, const std::function<void()>& step) {
  int number = 0;
  try {
    step();
    return true;
  } catch (const FatalError& fatal) {
    number = fatal.number;
  } catch (const std::bad_alloc&) {
    number = error::kOutOfMemory;
  } catch (const std::exception&) {
    number = error::kInternal;
  }
  // Failures that did not come through the handler get its notice and sound first.
  if (p.core.LastError != number) NoteAndSound(p, number);
  // Called after the try block has ended, so the ProgramExit thrown for "Q" is not caught here and
  // reaches the caller of Guarded.
  ShowErrorBox(p, number);
  return false;
}

}  // namespace core
