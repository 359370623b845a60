#pragma once
// Objects the operator places and moves.

struct Program;

namespace objects {

// True while an object moves along a map polyline as its track.
bool TracksFollowed(const Program& p);
// Moves the objects that follow map tracks (during a map drawing).
void UpdateMapTracks(Program& p);

}  // namespace objects
