#pragma once
// The re-send interval of own objects that move by dead reckoning.

struct Program;

namespace objects {

// Asks for the interval in seconds (GpsPeriod); below 30 becomes 30.
void AskUplinkRate(Program& p);

}  // namespace objects
