#include "config/config_file.h"

#include "core/program.h"

namespace config {

// The configuration file is not read yet: the station runs on the defaults.
void SetDefaults(Program&) {}
bool LoadConfig(Program&) { return true; }
void FirstRunSetup(Program&) {}
void SaveConfig(Program&) {}

}  // namespace config
