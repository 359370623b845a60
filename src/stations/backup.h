#pragma once
// Backup, history and log files.

#include <string>

struct Program;

namespace stations {

void LoadBackup(Program& p, const std::string& name);
// The periodic save, run by housekeeping.
void BackupTimer(Program& p);
// The beacon log, saved when the status list changed.
void SaveBeaconLog(Program& p);
// Quit with "Q": asks for the backup name and saves. Quit with "X": saves the standard backup.
void SaveBackupAtQuit(Program& p, bool ask_name);

}  // namespace stations
