#pragma once
// The one error handler. A failing step reports its number here; the handler does what the
// recovery table says (a notice at row 1 column 56, Morse "EH", LastError) and returns, or, for
// a fatal number, throws FatalError, which only the top of the main loop (and each start-up
// step) catches to show the red box. Callers that care test LastError after a risky step.
//
// Our file operations read or write a whole file at once, so no file channel stays open when a
// step fails: the handler has no channels to close.

#include <functional>
#include <string>
#include <string_view>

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
constexpr int kInternal = 51;  // a failure of the program itself (an unexpected exception)
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kDiskFull = 61;
constexpr int kPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kReadOnly = 70;  // permission denied
constexpr int kCommOverflow = 69;
constexpr int kPathNotFound = 76;
}  // namespace error

// A device that keeps failing is retried this many times in a row; the next failure is fatal.
constexpr int kMaxIoRetries = 5;

struct FatalError {
  int number = 0;
};

enum class Recovery { Skip, Retry };

// Handles an error number: Retry for a device I/O error (until the bound), Skip for the numbers
// that are noted and skipped, and FatalError thrown for the rest. The file errors' notices name
// file_name.
Recovery ReportError(Program& p, int number, std::string_view file_name = {});

// The status of a file operation that has already been tried, reported as its error with the
// file's name; true when it succeeded. A device I/O error is not retried here.
bool FileOk(Program& p, FileStatus status, const std::string& file_name);
// Runs a file operation, retrying it while the handler asks for a retry; true on success.
bool FileStep(Program& p, const std::string& file_name, const std::function<FileStatus()>& step);

// Shows the red error box for a fatal error and waits for the answer. "Q" ends the program at
// once (throws ProgramExit); anything else returns with LastError cleared.
void ShowErrorBox(Program& p, int number);

// Runs one step of the program; a fatal error in it (or an exception that escaped it) shows the
// error box. Returns false when the step was broken off.
bool Guarded(Program& p, const std::function<void()>& step);

}  // namespace core
