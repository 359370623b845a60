#pragma once
// The map's controls: zoom keys, the mouse with its zoom bar, and the MAPS
// and FEATURES menus.  The menus return a redraw code for the key handler:
//   1 ChooseMap, 2 redraw the stations, 3 PlotLabels, 4 treat the returned
//   key as a zoom key, 5 nothing, 6 BordersAndLabels, 7 swap CurMapEntry and
//   PrevMapEntry and DrawMap, 8 save the view, 9 LoadMapList and redraw.

#include <string>

struct Program;

namespace maps {

namespace redraw {
constexpr int kNone = 0;  // an empty answer
constexpr int kChooseMap = 1;
constexpr int kStations = 2;
constexpr int kLabels = 3;
constexpr int kZoomKey = 4;
constexpr int kNothing = 5;
constexpr int kBordersAndLabels = 6;
constexpr int kPreviousMap = 7;
constexpr int kSaveView = 8;
constexpr int kReloadList = 9;
}  // namespace redraw

struct MenuResult {
  int code = redraw::kNothing;
  std::string key;  // the zoom key for code 4
};

enum class Zoom { NotZoomKey, Scrolled, Zoomed };

// key is the second character of an extended key.  Zoomed: the caller
// centres the view on the cursor and runs ChooseMap.
Zoom ZoomKey(Program& p, char key);

// One mouse reading as a key string ("" for none).
std::string PointerEvent(Program& p, int buttons, int x, int y);
// Reads the mouse through the platform.
std::string PointerEvent(Program& p);

MenuResult MapsMenu(Program& p);
int FeaturesMenu(Program& p);
// MAPS Mrkrs: a line across the map at a mile marker of a route.
void MileMarkers(Program& p);

}  // namespace maps
