#include "objects/objects.h"

namespace objects {

// Stand-ins until objects land: no object follows a track.
bool TracksFollowed(const Program&) { return false; }
void UpdateMapTracks(Program&) {}
void AdvanceOnTrack(Program&, std::string&, int, int) {}

}  // namespace objects
