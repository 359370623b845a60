#pragma once
// Operator dialogue on its fixed rows, and the frame of the list pages. The prompt row is
// ScreenRows - 2, the help row ScreenRows - 1, the status row the bottom one; the top line is
// row 1 from column 12 and the notice field row 1 from column 61.

#include <string>

struct Program;

namespace core {

// The command line under the map and the list pages.
inline constexpr const char* kCommandLine =
    " DISPLAYS: A,B,D,H,L,P,V,@T,F1-H  | MENUS: Cntrls File Input Map Ops WX @Setup  ";

// Shows " prompt" in the yellow frame and reads a line. prompt receives the line as typed;
// a non-empty line goes upper-cased into answer and its value into number. An empty line
// leaves answer empty and number as it was (the caller's default). answer "X" on entry only
// shows the prompt and returns.
void PromptInput(Program& p, std::string& answer, double& number, std::string& prompt);
// A one-key prompt on the bottom row; "H" or "" asks for any key.
void AskKey(Program& p, std::string& key, const std::string& prompt);
// One key, upper-cased, at most 30 seconds; ENTER and the time-out give "".
void WaitKey(Program& p, std::string& key);

void ShowStatusLine(Program& p, const std::string& text, int colour);
void ShowHelpLine(Program& p, const std::string& text, int colour);
void ShowTopLine(Program& p, const std::string& text, int colour);
void ShowNotice(Program& p, const std::string& text, int colour);

// Rows per list page beyond the first.
int PageSize(const Program& p);
void ShowPage(Program& p, const std::string& code, int outer_colour, int inner_colour);
// Chooses the rows first..last of count to show, and the "Pg n of m" counter.
void PageRange(Program& p, int& first, int count, int& last);
void ListFooter(Program& p, int colour);

}  // namespace core
