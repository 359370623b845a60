#include "stations/backup.h"

#include "core/program.h"

namespace stations {

// Backups are not written yet.
void LoadBackup(Program&, const std::string&) {}
void BackupTimer(Program&) {}
void SaveBeaconLog(Program&) {}
void SaveBackupAtQuit(Program&, bool) {}

}  // namespace stations
