#pragma once
// Map lists.

struct Program;

namespace maps {

void LoadMapList(Program& p);

}  // namespace maps
