#pragma once
// The three resident map slots: which file a map name means, and loading a
// map into the slot that is free or least drawn.

#include <string>
#include <string_view>

struct Program;

namespace maps {

// "CD" -> "MAPS\CD.MAP"; a name with its own directory or drive keeps it
// (the file layer still confines every path to the program directory).
std::string MapFileName(std::string_view map_name);

// The vertical aspect the point tables are stored with for this screen.
double MapAspect(const Program& p);

// Loads MapName(CurMapEntry) and makes its slot current.
void LoadMap(Program& p);

// The slot the next load goes to (the free one, else the least drawn that
// no object is following); resets the ages when it chooses by age.
int ChooseLoadSlot(Program& p);

}  // namespace maps
