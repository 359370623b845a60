#pragma once
// Finding the program directory: the one named with --data, the current folder when it is
// one, else the user's own under the XDG data home, made from the installed template the
// first time.

#include <filesystem>
#include <string>

namespace platform {

// The folders a program directory cannot do without.
bool IsProgramDir(const std::filesystem::path& dir);

// "$XDG_DATA_HOME/vorn", or "~/.local/share/vorn"; empty when neither variable is set.
std::filesystem::path UserProgramDir();

// The shipped program directory an installation carries (share/vorn beside the binary's
// bin/, or the configured data directory); empty when there is none.
std::filesystem::path TemplateDir();

// Copies the template into `dir` (made if missing), leaving files that are there alone; the
// copies are writable by the user whatever the template's modes. False with `error` set when
// a file cannot be written.
bool CopyTemplate(const std::filesystem::path& from, const std::filesystem::path& dir,
                  std::string& error);

}  // namespace platform
