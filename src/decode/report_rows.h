#pragma once
// The one-row reports a decoder leaves on an open list page.

#include <string>

struct Program;

namespace decode {

void ShowListRow(Program& p, const std::string& tag);

}  // namespace decode
