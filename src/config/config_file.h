#pragma once
// The configuration file "\CFIGQEL." + extension: every setting that survives a restart, the
// own station record and the own status line, 58 lines in a fixed order.

#include <string>
#include <vector>

struct Program;

namespace config {

// Every setting to its default, the file name and "/N" from the command line, and the notice
// that packet processing stops while a prompt waits.
void SetDefaults(Program& p);
// Reads the file. False when it does not exist (ConfigMissing; start-up then runs the
// first-run set-up). A damaged file keeps what was read before the damage and reports it.
bool LoadConfig(Program& p);
// The questions of a new station, for a configuration that does not exist yet; the answers
// are written to the configuration file at the end.
void FirstRunSetup(Program& p);
// Asks for the extension and writes the file.
void SaveConfig(Program& p);
// Writes the file under its current name without asking.
void WriteConfig(Program& p);

// The 58 lines as SaveConfig writes them (without asking anything).
std::vector<std::string> ConfigLines(Program& p);
// Reads settings from lines in the file's layout; false at the first line that cannot be read
// (the settings read before it stay).
bool ReadConfigLines(Program& p, const std::vector<std::string>& lines);

}  // namespace config
