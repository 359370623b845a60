#pragma once
// Messages, acknowledgements and bulletins addressed in received packets.

#include <string>

struct Program;

namespace messaging {

// k: the column before the addressee (the addressee starts at k + 1, the ":" before the text
// is at k + 10). sender: the 9-character source call.
void ParseMessage(Program& p, std::string& line, int k, const std::string& sender);

}  // namespace messaging
