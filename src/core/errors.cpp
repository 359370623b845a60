#include "core/errors.h"

#include "core/console.h"
#include "core/program.h"
#include "core/text.h"
#include "radio/morse.h"

namespace core {

namespace {

void Notice(Program& p, const std::string& text) { PrintLine(p, text); }

}  // namespace

Recovery ReportError(Program& p, int number) {
  auto& s = p.core;
  s.LastError = number;
  Locate(p, 1, 56);
  if (number == error::kDeviceIo) {
    Print(p, "I/O-glitch-");
    if (++s.IoRetries > kMaxIoRetries) {
      s.IoRetries = 0;
      throw FatalError{number};
    }
    return Recovery::Retry;
  }
  if (number == error::kCommOverflow) {
    if (!IsOn(p.radio.GpsOnPort2)) Print(p, "Comm-buffer-overflow");
    if (s.WhereAmI == "TNCcomms") s.WhereAmI.clear();
    return Recovery::Skip;
  }
  radio::SendMorse(p, "EH");
  switch (number) {
    case error::kDeviceTimeout:
    case 26:
    case error::kDeviceFault:
    case error::kOutOfPaper:
      Notice(p, "*DEVICE FAULT* ");
      return Recovery::Skip;
    case error::kFileNotFound:
      Notice(p, s.FileName + "-NotFound");
      return Recovery::Skip;
    case error::kBadFileNumber:
      Notice(p, s.FileName + "-Bad#");
      return Recovery::Skip;
    case error::kBadFileName:
      Notice(p, s.FileName + "-BadName");
      return Recovery::Skip;
    case error::kPastEnd:
      return Recovery::Skip;
    case error::kPathNotFound:
      Notice(p, "ERROR! Check your VORN SUBDIRECTORIES");
      return Recovery::Skip;
    case error::kSyntax:
      Notice(p, "SYNTAX-error");
      throw FatalError{number};
    default:
      throw FatalError{number};
  }
}

bool FileOk(Program& p, FileStatus status, const std::string& file_name) {
  if (status == FileStatus::Ok) return true;
  p.core.FileName = file_name;
  // A failed file operation is not repeated here; its caller decides whether to try again.
  if (ReportError(p, static_cast<int>(status)) == Recovery::Retry) p.core.IoRetries = 0;
  return false;
}

void ShowErrorBox(Program& p, int number) {
  auto& s = p.core;
  PrintLine(p);
  PrintLine(p, "***");
  Locate(p, 13, 1);
  p.platform.Screen().Box(0, 11 * s.RowHeight, 639, 17 * s.RowHeight, 12);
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
  if (UCase(s.Key) == "Q") throw ProgramExit{1};
  s.LastError = 0;
}

}  // namespace core
