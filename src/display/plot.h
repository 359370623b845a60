#pragma once
// Plotting stations on the map: the store-and-plot step after every new record, the drawing of
// one station (symbol, colour, ageing, ambiguity circle, dead reckoning, storms, course vector,
// label), the redraw of all of them, and the radar alarm.

#include <string>
#include <string_view>

struct Program;

namespace display {

// Stores record into Stations at slot and draws it over its old place; an open positions page
// refreshes CurStation's row. Nothing happens for a slot outside the table or a record with
// "%" or "&" in columns 11-36.
void StoreAndPlot(Program& p, int slot, std::string_view record);

// Whether the new record (at lat, lon) is a new track point for the station at slot.
bool MovedEnough(Program& p, int slot, std::string_view record, double lat, double lon);

// The colour of a station by its kind, alarm flag and Mic-E message code.
int StationColour(std::string_view record);

// Colour modes of DrawStation.
constexpr int kNormalColour = 1;
constexpr int kDimMark = 2;  // the previous position, in colour 1
// Draws one station; false when it was not drawn (off screen, no position, filtered out).
bool DrawStation(Program& p, int slot, int colour_mode);

// The label beside a symbol at (x, y), in the station's colour.
void DrawCallLabel(Program& p, int x, int y, std::string_view symbol, double age_hours, char flag,
                   std::string_view label, int colour);

// Draws every station in the table on the map (after a map drawing).
void RedrawStations(Program& p);

// From slot, the first station on screen in the key's direction (">", ".", "Z", "+" forward;
// "<", ",", "-" back) becomes hooked; returns that slot.
int StepToStation(Program& p, int slot, const std::string& key);

// Minutes since the record's Stamp; 0 when the stamp cannot be read.
double StampAgeMinutes(Program& p, std::string_view record);

// Track points in use, of the 160 the track memory holds.
int TrackPoints(const Program& p);

// INPUT MY "Radar": the range in miles and which stations raise the alarm.
void AskRadarRange(Program& p);

}  // namespace display
