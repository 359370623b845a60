#pragma once
// The configuration file "CFIGQEL." + extension.

struct Program;

namespace config {

void SetDefaults(Program& p);
// False when the file cannot be opened (the caller then runs the first-run set-up).
bool LoadConfig(Program& p);
void FirstRunSetup(Program& p);
void SaveConfig(Program& p);

}  // namespace config
