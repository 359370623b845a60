#pragma once
// The maps' share of the program state: the map list, the resident map
// slots, the view and the drawing switches.  Switches keep their stored
// values (-1 on, 0 off) because the configuration file writes them.

#include <array>
#include <string>

#include "maps/map_slot.h"

namespace maps {

inline constexpr int kMapListSize = 170;  // entries 1..170; 0 is never used
inline constexpr int kSavedViews = 10;    // indexed by a digit

struct MapListEntry {
  std::string MapName;  // 21 characters, blank-padded
  float MapLat = 0;
  float MapLon = 0;     // west positive
  float MapExtent = 0;  // half-size of the ground covered, like ViewRange
};

struct SavedView {
  float Lat = 0;
  float Lon = 0;
  float Range = 0;
};

struct State {
  // --- map list ---------------------------------------------------------------------------
  std::array<MapListEntry, kMapListSize + 1> MapList{};
  int MapListCount = 0;
  std::string MapListSuffix = "USA";
  int MapListIsDefault = 0;
  float MapListRawRange = 0;
  std::array<SavedView, kSavedViews> SavedViews{};
  int CurMapEntry = 1;
  int PrevMapEntry = 1;
  int LockedSlot = -1;
  bool FirstMapListLoad = true;
  bool QthHintPending = false;

  // --- map slots --------------------------------------------------------------------------
  std::array<MapSlot, kSlotCount> Slots{};
  int CurSlot = -1;
  int LoadSlot = 0;
  int TrackMapSlot = 0;
  bool MapFilesOpened = false;

  // --- view and projection ----------------------------------------------------------------
  float ViewLat = 0;
  float ViewLon = 0;
  float ViewRange = 64;
  float CursorLat = 0;
  float CursorLon = 0;
  float DetailRange = 64;
  double CosViewLat = 1;
  double PixelsPerDegree = 10000.0 / 64;
  double LonFactor = 1.3714;

  // --- map options ------------------------------------------------------------------------
  int FeatureAll = -1;
  int FeatureBorders = -1;
  int FeatureCalls = -1;
  int FeatureDim = 0;
  int FeatureHeadings = -1;
  int LabelColour = 1;
  int FeatureRoads = -1;
  int RailsGrey = 0;
  int FeatureWater = -1;
  int MetricUnits = 0;
  float MapOffsetUp = 0;    // yards
  float MapOffsetLeft = 0;  // yards

  // --- drawing state ----------------------------------------------------------------------
  int ShowBorders = 0;
  int ShowOverlaps = 0;
  int RedrawMode = 0;  // 0 normal, 1 plots only, 99 another map over the screen
  std::string SuggestionText;
  int TrackLineStart = 0;
  int TrackLineEnd = 0;
  double MapDrawTime = 0;
  // A key that came while the map was being drawn; the main loop takes it next.
  std::string PendingKey;
  // The cursor mark's screen position, when it is on screen.
  bool CursorMarkShown = false;
  int CursorMarkX = 0;
  int CursorMarkY = 0;
  // Zoom bar of the right mouse button.
  bool ZoomBarOpen = false;
  bool ZoomCursorSaved = false;
  float ZoomCursorLat = 0;
  float ZoomCursorLon = 0;
  int LastPointerX = -1;
  int LastPointerY = -1;
  double LastPointerKeyTime = -1;
  int PointerRow = 0;  // the y of the last click on a list page
  // The radar alarm box (set by the INPUT MY Radar entry): range in miles,
  // 0 for none, and which stations it watches ("N" new, "S" selected, else all).
  float RadarRange = 0;
  std::string RadarWatch = "A";
  // Mile markers: the route asked for last.
  std::string MileRoute;

  // --- overlays and grids (overlays.cpp) ----------------------------------------------------
  std::string LastOverlayName;  // the last "Other" overlay file typed
  std::string GridSquareText;   // the cursor's Maidenhead locator
  // CAPgrid records (SYSTEM\CAPGRID.dat): name, north-west corner, columns and rows.
  std::array<std::string, 37> CapGrids{};
  bool CapGridsLoaded = false;
  int CapGridAtCursor = -1;
  // The centre-to-cursor line of the range rings, erased before the next one.
  bool RangeLineShown = false;
  int RangeLineX = 0;
  int RangeLineY = 0;
};

}  // namespace maps
