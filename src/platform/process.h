#pragma once
// Other programs: the print command named in SYSTEM\DEVICES.SYS and the user's shell. Neither
// goes through a shell's command line, so no text of ours is ever read as shell syntax.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Words of a command line, split at blanks (no quoting, no expansion).
std::vector<std::string> SplitCommand(std::string_view line);

// Runs words[0], found on PATH, with the rest as its arguments and input on its standard
// input; its standard output is thrown away. True when it ran and exited with status 0.
bool RunWithInput(const std::vector<std::string>& words, std::string_view input);

// Runs $SHELL (or /bin/sh) in the terminal on standard input and waits for it to end. False,
// with nothing run, when standard input is not a terminal.
bool RunInteractiveShell();

}  // namespace platform
