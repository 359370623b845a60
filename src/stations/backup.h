#pragma once
// Backup, history and log files: the station table and its lists saved to "BAKS", the track
// memory to "HSTS", the status log to "LOGS"; loading a backup, the daily save and the
// exchange of backups through a network directory.

#include <string>
#include <string_view>
#include <vector>

struct Program;

namespace stations {

// Completes a file name in place: "." + extension when it has none, then directory + "\"
// unless it names a drive, starts at the program directory or begins with "..".
void CompletePath(std::string& file_name, const std::string& directory,
                  const std::string& extension);

// A record line of a backup or history file as it goes into the table: exactly as written,
// padded to the record width; only a record of the old, longer layout is shortened.
std::string RecordFromFile(std::string_view line);

// The backup as it is written, line by line.
std::vector<std::string> BackupLines(Program& p);
// Writes the backup named by FileName ("BAKS\NONE.BK" writes nothing), then the history and
// log files; closes an NMEA capture in every case.
// False when the backup could not be written: the notice field says why (SaveNotice).
bool SaveBackup(Program& p);
// FILE "Save": a dated name is offered, any other name than BACKUP.BK saves all.
bool SaveBackupAs(Program& p);
// Quit with "Q" (ask_name: the name is asked, default BACKUP.BK) or "X" ("BAKS\BACKUP.BK").
bool SaveBackupAtQuit(Program& p, bool ask_name);
// Asks for the backup name (default FileName) and completes it.
void AskBackupName(Program& p);
// The text shown when the station quits with saving.
void ShowQuitNotice(Program& p);

// FILE "Load" and "Append": lists the backups and asks for one into FileName. False when the
// operator chose none.
bool ChooseReloadFile(Program& p);
// Reads the backup named by FileName. LastKey "L" replaces the lists, anything else appends
// to them (an empty table is always replaced).
void LoadBackup(Program& p);
void LoadBackup(Program& p, const std::string& name);

// The track memory to a dated history file (LogToDisk or SaveAll), or drops its 10 oldest.
void SaveHistory(Program& p);
// The status log to a dated log file (LogToDisk or SaveAll).
void SaveLog(Program& p);
// The status list changed: with LogToDisk on, the log file is brought up to date.
void SaveBeaconLog(Program& p);
// A tracked station moved: its record joins the track memory.
void AddTrackPoint(Program& p, int slot);

// The master saves, the slave loads, the backup in the network directory once a period.
void NetExchange(Program& p);
// FILE "Ethernet": the network role, directory and period.
void AskNetRole(Program& p);
// The dated backup "BAKS\MN" + YYMMDD, when daily saving is on.
bool DailySave(Program& p);
// Run by housekeeping: the daily save just after midnight.
void BackupTimer(Program& p);

}  // namespace stations
