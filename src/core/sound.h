#pragma once
// Alert tones. Durations are in clock ticks of 1/18.2 second, as the speaker counts them.

struct Program;

namespace core {

constexpr double kTicksPerSecond = 18.2;
constexpr double kSilenceHz = 20000;

// Levels 1 and 2 (700 Hz), 13 (3000 Hz, a packet to the TNC), 14 (the alarm: eight 2000 Hz
// tones); any other level sounds nothing.
void AlertSound(Program& p, int level);

}  // namespace core
