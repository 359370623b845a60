#pragma once
// The own outgoing message lines and their retry schedule.

#include <string>

struct Program;

namespace messaging {

// A query asked for the own messages: every outgoing line due later than `due` is brought
// forward to due + its line number.
void HastenOutgoing(Program& p, double due);

// The message sender: every outgoing line that has come due (or all, when the send is forced)
// goes out and backs off; kind "B" sends only bulletins and announcements. Run by the transmit
// schedule on every tick.
void SendMessages(Program& p, const std::string& kind);

}  // namespace messaging
