#pragma once
// The HELP menu and the text-file viewer for the help files in SYSTEM\ and the operator's
// text files in README\.

#include <string>

struct Program;

namespace stations {

// Viewer modes: where the name in FileName is looked for, and the page height.
inline constexpr int kSystemFile = 0;  // SYSTEM\, ScreenRows - 2 lines a page
inline constexpr int kReadmeFile = 1;  // README\, ScreenRows - 3 lines a page
inline constexpr int kTypedPath = 99;  // as typed (from the program directory), ScreenRows - 3

// "?" and F1. Leaves CurPage "CD" when the operator asked for the CD map.
void HelpMenu(Program& p);
// Shows core::State::FileName a page at a time: PgDn, ENTER or SPACE a new page, Down one
// more line, Q (or 80 seconds without a key) leaves.
void ShowTextFile(Program& p, int mode);
// The README file chooser (HELP Files).
void ChooseTextFile(Program& p);
// The main help page (HELP Help).
void ShowMainHelp(Program& p);

// The viewer's form of a name: ".TXT" added when no "." stands in its last five characters,
// and the folder of the mode in front.
std::string TextFilePath(const std::string& name, int mode);
int TextPageHeight(const Program& p, int mode);

}  // namespace stations
