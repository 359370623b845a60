#pragma once
// Objects the operator places and moves: named points, areas, DF objects and objects that run
// along a road of a loaded map. An own object is a station record whose kind is "+" (">" when
// it follows a map track, "_" once killed); the beacon schedule sends it.

#include <string>

struct Program;

namespace objects {

// The map cursor as an 18-character position text: latitude, table "/", longitude.
std::string CursorPositionText(Program& p);
// Asks for the latitude and longitude of an 18-character position text, blanking the digits
// the map scale cannot tell, until the text has the right form.
void EnterLatLon(Program& p, std::string& text);

// INPUT AddOBJ: a new own object at the map cursor.
void AddObject(Program& p);
// The object editor: symbol, course and speed (or area shape, or DF report), comment and
// time; returns the confirmation key ("Y", "F", "N" or another).
std::string EditObject(Program& p, std::string& record);
// Stores CurRecord as an own object in CurStation, schedules it and hooks it; key "F" makes it
// follow a map track.
void CommitObject(Program& p, const std::string& key);
// Edits the record of CurStation, placed at position_text (columns 19-36) unless that is empty.
void EditStationPosition(Program& p, const std::string& position_text);
// INPUT MY Posit: the own position and the rest of the own record through the editor.
void EnterOwnPosition(Program& p);
// INPUT Save-pos (kind '*', a local marker) and Up-pos (kind '+', sent): the own position as
// a new object named after the own call.
void QuickObject(Program& p, char kind);
// UPlink: a station becomes an own object that is sent, or an own object stops being sent.
void UplinkToggle(Program& p, int slot);
// FOLLOW: the station runs along the current map's track.
void FollowTrack(Program& p, int slot);

// True while an object moves along a map polyline as its track.
bool TracksFollowed(const Program& p);
// Moves the objects that follow map tracks (during a map drawing).
void UpdateMapTracks(Program& p);
// Moves a ">" object (its record, in `slot`) along its map track, skipping `skip` segments
// first; run when the object is made, by FOLLOW and before each send of a moving object.
void AdvanceOnTrack(Program& p, std::string& record, int slot, int skip);

}  // namespace objects
