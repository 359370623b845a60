#pragma once
// Drawing the map.

#include <string>

struct Program;

namespace maps {

// The drawing defaults of a new configuration.
void SetMapDefaults(Program& p);
void DrawMap(Program& p);
// A mouse event as a key string for the key handler ("" when nothing happened).
std::string PointerEvent(Program& p);

}  // namespace maps
