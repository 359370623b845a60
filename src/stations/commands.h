#pragma once
// Station commands.

struct Program;

namespace stations {

// After a map drawing with a station hooked: hooks the station nearest the cursor.
void RehookNearest(Program& p);

}  // namespace stations
