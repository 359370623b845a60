#pragma once
// Moving about the map from the keyboard: zoom, the cursor, saved views, the tracked station
// and the view that holds every station.

struct Program;

namespace maps {

bool OnMapPage(const Program& p);
// The map for the view as it now stands.
void RedrawMap(Program& p);
void CentreOnCursor(Program& p);
// A zoom key (the second character of PgUp, PgDn, Home, Ctrl-PgUp, Ctrl-PgDn): a list page
// turns, the map zooms around the cursor.
void ZoomOrScroll(Program& p, char code);
// The map cursor moves 20 pixels' worth of degrees; longitudes are west positive.
void MoveMapCursor(Program& p, double east, double north);
// "]" and "[": the view range times factor.
void ZoomView(Program& p, double factor);
// A digit key: view 1 is the map list's home; 3, 5, 7 and 9 are kept in the configuration.
void RecallSavedView(Program& p, int digit);
void SaveView(Program& p);
// "M": the MAPS menu, then whatever its redraw code asks for.
void MapsKey(Program& p);
// "G": the last station marked for tracking, else the own station, centred on the map.
void GoToTracked(Program& p);
// F1 on the "CD" page: the map-list entry of that name.
void ShowCdMap(Program& p);
// F9: the view that holds every station with a position.
void FitAllStations(Program& p);

}  // namespace maps
