#include "stations/commands.h"

namespace stations {

// Stand-in until the station commands land: the hook stays where it was.
void RehookNearest(Program&) {}

}  // namespace stations
