#pragma once
// Map lists: which map files exist, where each is centred and how much
// ground it covers; the choice of map for the view; the map list entries
// of the MAP-CONFIG menu and the first-run hint.

#include <string>

struct Program;

namespace maps {

inline constexpr const char* kRegionWords = "USA CEN WES NW SE NEA EAS MID";

// Reads MAPLISTS\MAPLIST.<MapListSuffix>.
void LoadMapList(Program& p);
// Moves to saved view `index` (1 is the map list's default) and draws.
void RecallView(Program& p, int index);
// Picks CurMapEntry for the view (unless the map is locked) and draws.
void ChooseMap(Program& p);
// The regional map list that covers a position (longitude west positive).
std::string RegionForView(double lat, double lon);
// After a zoom: suggests the regional list for the cursor's position.
void UpdateSuggestion(Program& p);

// MAP-CONFIG entries; each returns its redraw code.
int ChangeMapList(Program& p);
int ListMapLists(Program& p);
int ListDistros(Program& p);

// The first-run hint box, drawn by DrawMap while QthHintPending is set.
void ShowQthHint(Program& p);

}  // namespace maps
