#pragma once
// Morse announcements on the speaker: a new station "N", an error "EH", a CQ alert ...

#include <string>
#include <string_view>

struct Program;

namespace core {

// The code of one character as dots and dashes; "" when it has none.
std::string MorseCode(char c);
// Queues the text on the speaker and returns at once; it sounds after what was queued
// before it.
void SendMorse(Program& p, std::string_view text);

}  // namespace core
