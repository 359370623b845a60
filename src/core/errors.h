#pragma once
// The one error handler. A failing step reports its number here; the handler does what the
// recovery table says (a notice at row 1 column 56, Morse "EH", LastError) and returns, or, for
// a fatal number, throws FatalError, which only the top of the main loop catches to show the
// red box. Callers that care test LastError after a risky step.

#include <string>

#include "core/files.h"

struct Program;

namespace core {

namespace error {
constexpr int kSyntax = 2;
constexpr int kIllegalFunction = 5;
constexpr int kOutOfMemory = 7;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kInternal = 51;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kCommOverflow = 69;
constexpr int kPathNotFound = 76;
}  // namespace error

// How many times in a row one step may fail with a device I/O error before it is fatal.
constexpr int kMaxIoRetries = 5;

struct FatalError {
  int number = 0;
};

enum class Recovery { Skip, Retry };

// Handles an error number; returns how the caller goes on, or throws FatalError.
Recovery ReportError(Program& p, int number);
// The file operation's status as an error report; true when it succeeded. Sets FileName.
bool FileOk(Program& p, FileStatus status, const std::string& file_name);
// Shows the red error box for a fatal error and waits for the answer; "Q" ends the program
// (throws ProgramExit), anything else returns so the main loop starts again at its top.
void ShowErrorBox(Program& p, int number);

}  // namespace core
