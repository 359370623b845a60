#pragma once
// Start-up and the main loop: one thread, one pass after another, each polling in a fixed
// order the housekeeping timer, a pending GPS fix, the TNC port, the mouse and the keys, and
// then giving the processor away until something may have happened.

#include <functional>

struct Program;

namespace app {

// Runs the program: start-up, then the main loop until the operator quits. Returns the exit
// code.
int Run(Program& p);

// Sizes the tables, probes the display, reads the configuration, the map list and the backup,
// draws the first page and opens the ports. A step that fails fatally shows the error box and
// start-up goes on with the next step, so a damaged file never keeps the station off the air.
void StartUp(Program& p);
// Never returns; the program ends by ProgramExit.
void MainLoop(Program& p);
// Runs pass after pass; a fatal error shows the error box, and after the operator's answer the
// loop starts again at the top of a fresh pass. MainLoop runs it with MainLoopPass.
void RunLoop(Program& p, const std::function<void(Program&)>& pass);
// One pass of the main loop (tests drive the loop pass by pass).
void MainLoopPass(Program& p);
void Housekeeping(Program& p);
// What follows every handled key.
void KeyHandlerTail(Program& p);
// The quit command: asks, restores the TNC, saves, ends (throws ProgramExit), or returns when
// the operator chose to go on.
void Quit(Program& p);

// Longest time one pass gives away while idle. Keys, window events and the devices' bytes end
// the wait at once; a device that cannot wake it shortens it.
constexpr double kIdle_s = 0.25;

}  // namespace app
