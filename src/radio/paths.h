#pragma once
// Digipeater paths: the main path, the twelve saved paths, the alternates drawn at random
// for a share of transmissions, and re-programming the TNC only when the wanted path differs
// from the one it holds (and only between transmissions).

#include <array>
#include <string>

struct Program;

namespace radio {

// mode 1: the main path, or an alternate drawn at random; mode 0: apply SendPath as it is.
void SelectPath(Program& p, int mode);
// Makes the saved path of that two-letter name the one in the TNC; index is 100 when found,
// 13 when not.
void LookupPath(Program& p, const std::string& name, int& index);
// Shows the TNC's path and asks for a new one (OPERATIONS "E" and "U").
void ChangePath(Program& p);
// Asks the TNC for its unproto setting and takes DigiPath from the answer.
void ReadTncPath(Program& p);
// The "DigiP" page of saved paths and the alternates' shares.
void ShowPaths(Program& p);
// The OPERATIONS "D" menu: enter, list, save, delete, alternates.
void PathsMenu(Program& p);
// The "U" key: the page about unproto paths and the current path.
void ShowUnprotoPath(Program& p);
// The BANDS switch to HF (true) or VHF, with the path rules of each band; the TNC is set up
// again when the band matters to it.
void ChangeBand(Program& p, bool hf);

// The decisions, apart from the TNC and the screen.
// The path in the TNC's answer to "UN" (" VIA ..."), or "" when "VIA" is not where it belongs.
std::string PathFromTncReply(const std::string& line);
// Whether an alternate used for `percent` of transmissions is drawn by r in [0, 1).
bool AlternateDrawn(double r, double percent);
// Where a saved path goes: the entry of the same name, else the last free one, else 12.
int SaveSlot(const std::array<std::string, 13>& table, const std::string& entry);
// The menu's prompt: the commands and the names of the saved paths.
std::string PathsPrompt(const std::array<std::string, 13>& table);

}  // namespace radio
