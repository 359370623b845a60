#include "maps/maplist.h"

#include "core/program.h"

namespace maps {

// No maps yet.
void LoadMapList(Program&) {}

}  // namespace maps
