#pragma once
// The key handler: at most one key per main-loop pass, dispatched to the page or menu that
// owns it, and the menus of the core (LIST, FILE, INPUT, INPUT MY, OPERATIONS).

#include <string>

struct Program;

namespace app {

// Handles the queued key, else the key the main loop read (p.core.Key), if any.
void HandleKey(Program& p);

void ListMenu(Program& p);
void FileMenu(Program& p);
void InputMenu(Program& p);
void InputMyMenu(Program& p);
void OperationsMenu(Program& p);

// The operator's shell in the terminal the program was started from; the screen comes back
// as it was.
void DosShell(Program& p);
// F7: 25 rows or as many as the display offers.
void ToggleTextRows(Program& p);

}  // namespace app
