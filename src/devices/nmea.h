#pragma once
// NMEA sentences: the own GPS (sharing the TNC port, or on the second port) and raw GPS lines
// heard in packets. One field reader serves every sentence and the replay of captures.

#include <string>

struct Program;

namespace devices {

// Field scanner: moves column past the next "," (at or after it). A missing comma, an empty
// field or a column outside 1..138 sets error; error is never cleared here.
void NextField(Program& p, const std::string& line, int& column, bool& error);
// Latitude, hemisphere, "/" (the table's place), longitude, hemisphere: the 18-character
// position text of a record, from four fields after column. column ends on the E/W letter.
// A field that is not a position in degrees and minutes sets error.
void NmeaLatLon(Program& p, const std::string& line, int& column, std::string& position,
                bool& error);
// "@" + UTC day + hhmm + "z": the stamp of a record from the time field after column; sets
// the PC clock's minutes and seconds from it when the operator asked for that.
void GpsTimeStamp(Program& p, const std::string& line, int& column, std::string& stamp);

// k: the column before the "$" (0 for an own GPS line, the header's ":" for a packet); call:
// the 9-character call of the station the sentence belongs to. A position from RMC is left in
// NewRecord with the position-changed request; one from GGA or GLL waits for its VTG line.
void ParseNmea(Program& p, std::string& line, int k, const std::string& call);

// One line from the own GPS, by the rules for lines that reach the parser: while a record
// waits for its companion only a VTG line gets through (for the waiting station).
void OwnGpsLine(Program& p, const std::string& line);

// GPS MODES "NMEAlog": opens the capture file "logs\NMEA" + hhmm + "." + dd, or closes it.
void ToggleNmeaCapture(Program& p);
// GPS "Timesync": the next GPS time field sets the PC clock's minutes and seconds.
void RequestGpsTimeSync(Program& p);

// The own GPS on the second port, and the HSP hand-over of the shared port: run every pass of
// the main loop; reads only what is waiting.
void GpsTick(Program& p);

}  // namespace devices
