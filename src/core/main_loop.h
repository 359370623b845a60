#pragma once
// Start-up and the main loop: one thread, one pass after another, each polling in a fixed
// order the housekeeping timer, a pending GPS fix, the TNC port, the mouse and the keys, and
// then giving the processor away until something may have happened.

struct Program;

namespace core {

// Runs the program: start-up, then the main loop until the operator quits. Returns the exit
// code.
int Run(Program& p);

void StartUp(Program& p);
// Never returns; the program ends by ProgramExit.
void MainLoop(Program& p);
// One pass of the main loop (tests drive the loop pass by pass).
void MainLoopPass(Program& p);
void Housekeeping(Program& p);
void ClockStamps(Program& p);
// What follows every handled key.
void KeyHandlerTail(Program& p);
// The quit command: asks, restores the TNC, saves, ends.
void Quit(Program& p);

// Longest time one pass gives away while idle, so keys and serial bytes are taken promptly.
constexpr double kIdle_s = 0.05;

}  // namespace core
