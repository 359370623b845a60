#pragma once
// A directory listing on the text screen, as the file commands show before asking for a name.

#include <string>

struct Program;

namespace stations {

// Prints the names matching a DOS pattern ("BAKS\*.*") from the cursor on, five to a row.
// Hidden host files (names starting with ".") are not shown.
void ListDirectory(Program& p, const std::string& pattern);

}  // namespace stations
