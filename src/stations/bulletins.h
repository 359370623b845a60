#pragma once
// The bulletin list (bulletins and announcements, received or the station's own) and its page.

#include <string>

struct Program;

namespace stations {

// Stores a bulletin: line holds the addressee from k + 1 and the ":" before the text at
// k + 10. A repeat is ignored; a new text from the same sender and tag replaces the old line.
void AddBulletin(Program& p, const std::string& line, int k, const std::string& sender,
                 const std::string& addressee);
// The bulletins page ("B").
void ShowBulletins(Program& p);
// Alt-E on the bulletins page empties the list.
void EraseBulletins(Program& p);

}  // namespace stations
