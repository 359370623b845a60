#pragma once
// Objects the operator places and moves.

#include <string>

struct Program;

namespace objects {

// True while an object moves along a map polyline as its track.
bool TracksFollowed(const Program& p);
// Moves the objects that follow map tracks (during a map drawing).
void UpdateMapTracks(Program& p);
// Moves a ">" object (its record, in `slot`) along its map track, skipping `skip` segments
// first; run when the object is made, by FOLLOW and before each send of a moving object.
void AdvanceOnTrack(Program& p, std::string& record, int slot, int skip);

}  // namespace objects
