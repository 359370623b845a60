#pragma once
// Station commands: hooking the station at the map cursor, the command menus of the list
// pages, HOME, finding a station or a grid square, and the next weather station.

struct Program;

namespace stations {

// ENTER on the map: hooks the station nearest the cursor, or lets the hooked one go.
void HookNearest(Program& p);
// After a map drawing with a station hooked: hooks the station nearest the cursor.
void RehookNearest(Program& p);
// ENTER on a list page: the station menu on station pages, the status-page menu on "LS".
void ListEnter(Program& p);
void StationMenu(Program& p);
void HeardMenu(Program& p);
// INS: the hooked station moves to the map cursor through the object editor.
void MoveHookedToCursor(Program& p);
// HOME: the station shown and, unless the last key was "E", the map centred on it.
void HomeOn(Program& p, int slot);
// OPERATIONS Find: a station by the start of its call, or a map square by "[" + locator.
void FindCommand(Program& p);
// "N": the next station with a weather symbol.
void NextWeatherStation(Program& p);

}  // namespace stations
