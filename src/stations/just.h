#pragma once
// The JUST command: a filter on the stations by symbol class that the map and the positions
// listing share.

#include <string>
#include <string_view>

struct Program;

namespace stations {

// "J": on the digi-path page a search; elsewhere the class menu. Afterwards lists the
// selection when printing was asked for or a positions page is shown; returns true when the
// caller should redraw the map with the new filter instead.
bool JustCommand(Program& p, std::string& filter);
// The stations that pass the filter, a page at a time from JustResume; also to FileName
// unless it is "O".
void ListJustSelected(Program& p, const std::string& filter);
// symbol2 is the record's table and code characters.
bool StationPassesFilter(const Program& p, int index, std::string_view symbol2,
                         std::string_view filter);
// "Displaying ONLY ..." on the top line for the filter in force.
void ShowFilterTitle(Program& p, const std::string& filter);
// Sets the map's station filter ("" shows every station).
void SetDisplayFilter(Program& p, const std::string& code);
// The filter's title over the map while a selection is made.
void ShowFilterBanner(Program& p);

}  // namespace stations
