#pragma once
// The own outgoing message lines and their retry schedule.

struct Program;

namespace messaging {

// A query asked for the own messages: every outgoing line due later than `due` is brought
// forward to due + its line number.
void HastenOutgoing(Program& p, double due);

}  // namespace messaging
