#include "stations/backup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/text_reader.h"
#include "maps/maplist.h"
#include "stations/file_list.h"

namespace stations {

namespace {

using core::kMaxHeard;
using core::kMaxStations;
using core::kMessageCapacity;

constexpr const char* kDefaultBackup = "BACKUP.BK";
constexpr const char* kNoBackup = "BAKS\\NONE.BK";
constexpr int kTrackDrop = 10;
// A backup never holds more other stations than the table keeps after its first overflow.
constexpr int kLastSlot = kMaxStations - 1;
constexpr double kRestoredRetry_s = 120;
constexpr double kRestoredSpread_s = 60;
constexpr int kNotSavedColour = 12;
constexpr double kMaxViewRange = 100000;
// A backup's tags in the order they are written.
constexpr std::string_view kTagOrder = "cldstparn";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && core::Right(text, static_cast<int>(tail.size())) == tail;
}

// A line of the backup must stay one line: anything below a blank becomes a blank.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// DDHHMM of the local clock, for dated file names.
std::string DatedStamp(const Program& p) { return core::Left(p.core.LocalStamp, 6); }

void PrintAt(Program& p, int row, int col, const std::string& text) {
  core::Locate(p, row, col);
  core::Print(p, text);
}

void FrameBottomRows(Program& p) {
  const auto& s = p.core;
  p.platform.Screen().Box(0, (s.ScreenRows - 3) * s.RowHeight, 639, s.ScreenRows * s.RowHeight - 1,
                          14);
}

// What a backup being read has met so far.
struct LoadState {
  bool load = true;  // Load replaces the lists, Append extends them
  bool own = false;  // the backup is the station's own: its messages come back
  int paths = 0;
  int traffic = 0;
  int hourly_slot = 0;
};

void ResetNewSlot(core::State& s, int slot) {
  s.StationNextTx[slot] = 0;
  s.StationTxCount[slot] = 8;
  s.StationLeg[slot] = 0;
}

// A backup ends with its "n" lines, one for the own station and one for each "p" line, and
// its tags come in the order they are written. A file cut short, or one with another save's
// tail after it, does not.
bool EndsLikeABackup(const std::vector<std::string>& lines) {
  size_t end = lines.size();
  while (end > 0 && lines[end - 1].empty()) --end;
  size_t last_rank = 0;
  int records = 0;
  int hourly = 0;
  bool in_hourly = false;
  for (size_t i = 0; i < end; ++i) {
    const std::string& line = lines[i];
    size_t comma = line.find(',');
    size_t rank = comma == 1 ? kTagOrder.find(line[0]) : std::string_view::npos;
    if (rank == std::string_view::npos) {
      in_hourly = false;
      continue;  // not a tag the program writes: skipped when read
    }
    if (rank < last_rank) return false;
    last_rank = rank;
    if (line[0] == 'p') ++records;
    if (line[0] == 'n') {
      if (!in_hourly) hourly = 0;
      in_hourly = true;
      ++hourly;
    } else {
      in_hourly = false;
    }
  }
  return in_hourly && hourly == records + 1;
}

// One message slot for a restored line, within the 40 the two tables share.
bool MessageRoom(const config::State& c, int& count) {
  if (c.InCount + c.OutCount < kMessageCapacity) {
    ++count;
    return true;
  }
  return count > 0;  // full: the last slot is overwritten
}

// Reads one backup line; false when the line shows the file is damaged.
bool ReadBackupLine(Program& p, LoadState& st, const std::string& raw) {
  auto& s = p.core;
  auto& c = p.config;
  if (raw.empty()) return true;
  if (HasControlCharacters(raw)) return false;
  int comma = core::InStr(raw, ",");
  if (comma == 0) return true;  // no tag: nothing to read from it
  std::string tag = core::Left(raw, comma - 1);
  std::string rest = core::Mid(raw, comma + 1);

  if (tag == "c") {
    auto fields = core::ListFields(rest);
    double lat = 0, lon = 0, range = 0;
    if (fields.size() < 3 || !core::FieldNumber(fields[0], lat) ||
        !core::FieldNumber(fields[1], lon) || !core::FieldNumber(fields[2], range))
      return false;
    // A view no map can show is damage, not a view.
    if (std::fabs(lat) > 90 || std::fabs(lon) > 180 || !(range >= 0 && range <= kMaxViewRange))
      return false;
    p.maps.ViewLat = static_cast<float>(lat);
    p.maps.ViewLon = static_cast<float>(lon);
    p.maps.ViewRange = static_cast<float>(range);
  } else if (tag == "l") {
    if (s.HeardCount < kMaxHeard - 1) ++s.HeardCount;
    if (s.HeardCount == 1 && core::Left(rest, 9) == core::Left(s.Heard[0], 9)) {
      st.own = true;
      s.HeardCount = 0;
      return true;
    }
    s.Heard[s.HeardCount] = core::PadTo(rest, core::kRecordWidth);
  } else if (tag == "d") {
    if (st.paths < kLastSlot) ++st.paths;
    if (st.paths > 0) s.StationPaths[st.paths] = core::PadTo(rest, core::kPathWidth);
  } else if (tag == "p") {
    if (s.StationCount < kLastSlot) {
      ++s.StationCount;
      // Counts of the slot's former station must not stay with the new one (the "n" lines
      // that follow in a Load bring the saved counts).
      s.StationHourly[s.StationCount] = std::string(core::kHourlyWidth, ' ');
    }
    std::string record = RecordFromFile(rest);
    std::string kind = core::Mid(record, core::rec::kKind, 1);
    if (kind == "+" || kind == ">") core::SetMid(record, core::rec::kKind, "*");
    s.Stations[s.StationCount] = record;
    ResetNewSlot(s, s.StationCount);
  } else if (tag == "a") {
    if (s.StatusCount < kMaxHeard - 1) ++s.StatusCount;
    if (s.StatusCount > 0) s.StatusLines[s.StatusCount] = core::PadTo(rest, core::kRecordWidth);
  } else if (tag == "r" && st.load) {
    if (st.traffic < kTrafficCapacity) ++st.traffic;
    p.stations.TrafficLines[st.traffic] = rest.empty() ? "" : core::PadTo(rest, core::kRecordWidth);
  } else if (tag == "s" && st.load && st.own) {
    if (!MessageRoom(c, c.OutCount)) return true;
    c.OutLines[c.OutCount] = core::Left(rest, core::kRecordWidth + 6);
    c.NextMsgTime[c.OutCount] = p.platform.Seconds() + p.platform.Random() * kRestoredSpread_s;
    c.MsgInterval[c.OutCount] = kRestoredRetry_s;
  } else if (tag == "t" && st.load && st.own) {
    if (!MessageRoom(c, c.InCount)) return true;
    c.InMessages[c.InCount] = core::Left(rest, core::kRecordWidth + 6);
    c.InDupCount[c.InCount] = 0;
  } else if (tag == "n" && st.load) {
    if (st.hourly_slot <= kLastSlot)
      s.StationHourly[st.hourly_slot] = core::PadTo(core::Mid(rest, 10), core::kHourlyWidth);
    if (st.hourly_slot < kLastSlot) ++st.hourly_slot;
  }
  return true;
}

}  // namespace

namespace {

bool DigitAt(std::string_view text, int column, bool blank_ok) {
  char c = text[static_cast<size_t>(column - 1)];
  return (c >= '0' && c <= '9') || (blank_ok && c == ' ');
}

// A whole position in the record's own columns: DDMM.MM, N or S, table, DDDMM.MM, E or W
// (the trailing digits may be blanks, as ambiguous positions have them).
bool HoldsPosition(std::string_view record) {
  namespace rec = core::rec;
  if (record.size() < static_cast<size_t>(rec::kSymCode)) return false;
  auto number = [&](int first, int degree_digits) {
    for (int i = 0; i < degree_digits + 2; ++i)
      if (!DigitAt(record, first + i, i > 0)) return false;
    return record[static_cast<size_t>(first + degree_digits + 1)] == '.' &&
           DigitAt(record, first + degree_digits + 3, true) &&
           DigitAt(record, first + degree_digits + 4, true);
  };
  char lat_hemi = record[rec::kLatHemi - 1];
  char lon_hemi = record[rec::kLonHemi - 1];
  return number(rec::kLat, 2) && (lat_hemi == 'N' || lat_hemi == 'S') && number(rec::kLon, 3) &&
         (lon_hemi == 'E' || lon_hemi == 'W');
}

}  // namespace

std::string RecordFromFile(std::string_view line) {
  std::string record(line);
  // Old files hold records with 7 more characters after the mark, which puts the latitude's
  // point in column 30. Only a record that holds a whole position once they are gone is one
  // of those; any other record (a received longitude may have its point there) stays as is.
  if (core::Mid(record, 30, 1) == "." && !HoldsPosition(record)) {
    std::string shortened = core::Left(record, 10) + core::Mid(record, 18);
    if (HoldsPosition(shortened)) record = shortened;
  }
  return core::PadTo(record, core::kRecordWidth);
}

void CompletePath(std::string& file_name, const std::string& directory,
                  const std::string& extension) {
  if (file_name.empty()) return;
  if (core::InStr(file_name, ".", 3) == 0) file_name += "." + extension;
  if (core::Mid(file_name, 2, 1) == ":" || core::Left(file_name, 1) == "\\") return;
  if (core::Left(file_name, 2) == "..") return;
  file_name = directory + "\\" + file_name;
}

std::vector<std::string> BackupLines(Program& p) {
  const auto& s = p.core;
  const auto& c = p.config;
  std::vector<std::string> lines;
  auto add = [&](const char* tag, std::string_view text) {
    lines.push_back(std::string(tag) + "," + OneLine(text));
  };
  add("c", core::PrintedNumber(p.maps.ViewLat) + "," + core::PrintedNumber(p.maps.ViewLon) + "," +
               core::PrintedNumber(p.maps.ViewRange));
  for (int i = 0; i <= s.HeardCount; ++i) add("l", core::RTrim(s.Heard[i]));
  for (int i = 1; i <= s.StationCount; ++i) add("d", core::RTrim(s.StationPaths[i]));
  for (int i = 1; i <= c.OutCount; ++i) add("s", c.OutLines[i]);
  for (int i = 1; i <= c.InCount; ++i) add("t", c.InMessages[i]);
  for (int i = 1; i <= s.StationCount; ++i) add("p", core::RTrim(s.Stations[i]));
  for (int i = 1; i <= s.StatusCount; ++i) add("a", core::RTrim(s.StatusLines[i]));
  // The traffic ring, oldest first: from the entry after the newest round to the newest.
  int newest = std::clamp(p.stations.TrafficIndex, 0, kTrafficCapacity);
  for (int k = 1; k <= kTrafficCapacity; ++k)
    add("r", core::RTrim(p.stations.TrafficLines[(newest + k - 1) % kTrafficCapacity + 1]));
  for (int i = 0; i <= s.StationCount; ++i)
    add("n", core::RTrim(core::Left(s.Stations[i], core::rec::kCallLen) + s.StationHourly[i]));
  return lines;
}

namespace {

// The notice for a save that wrote nothing, its reason in 20 characters.
std::string NotSavedNotice(core::FileStatus status) {
  switch (status) {
    case core::FileStatus::DiskFull: return "NOT SAVED: disk full";
    case core::FileStatus::ReadOnly: return "NOT SAVED: read-only";
    case core::FileStatus::PathNotFound: return "NOT SAVED: no folder";
    case core::FileStatus::BadName: return "NOT SAVED: bad name";
    default: return "NOT SAVED: I/O error";
  }
}

}  // namespace

bool SaveBackup(Program& p) {
  auto& s = p.core;
  bool saved = true;
  p.stations.SaveNotice.clear();
  if (s.FileName != kNoBackup) {
    PrintAt(p, s.ScreenRows - 2, 2, " SAVING " + s.FileName);
    s.LastError = 0;
    std::string name = s.FileName;
    core::FileStatus status = p.platform.Disk().WriteLines(name, BackupLines(p));
    saved = core::FileOk(p, status, name);
    if (saved) {
      core::AlertSound(p, 2);
      FrameBottomRows(p);
      SaveHistory(p);
      SaveLog(p);
      p.stations.SaveAll = false;
    } else {
      p.stations.SaveNotice = NotSavedNotice(status);
      core::ShowNotice(p, p.stations.SaveNotice, kNotSavedColour);
    }
  }
  // A backup also ends an NMEA capture, so that the capture file is complete on disk.
  p.config.NmeaCapture = false;
  return saved;
}

void AskBackupName(Program& p) {
  auto& s = p.core;
  std::string answer;
  double number = 0;
  std::string prompt = "Enter (N)ONE or filename if other than [" + s.FileName + "]";
  core::PromptInput(p, answer, number, prompt);
  if (!answer.empty()) s.FileName = answer == "N" ? "NONE" : answer;
  core::ShowHelpLine(p, "", 0);
  core::Locate(p, s.ScreenRows - 1, 2);
  CompletePath(s.FileName, "BAKS", "BK");
}

bool SaveBackupAs(Program& p) {
  auto& s = p.core;
  s.FileName = "BK" + DatedStamp(p) + ".BK";
  core::ShowStatusLine(p, "", 0);
  AskBackupName(p);
  if (!EndsWith(s.FileName, kDefaultBackup)) p.stations.SaveAll = true;
  return SaveBackup(p);
}

bool SaveBackupAtQuit(Program& p, bool ask_name) {
  auto& s = p.core;
  s.FileName = kDefaultBackup;
  if (ask_name) {
    core::ShowStatusLine(p, "", 0);
    AskBackupName(p);
  } else {
    CompletePath(s.FileName, "BAKS", "BK");
  }
  if (!EndsWith(s.FileName, kDefaultBackup)) p.stations.SaveAll = true;
  return SaveBackup(p);
}

void ShowQuitNotice(Program& p) {
  core::ClearScreen(p);
  const char* lines[] = {
      " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
      " command.  To also save a Track History and Beacon log, you must give a name",
      "",
      " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
      " and HST files are saved.   Default filenames include  date/time as follows:",
      "",
      "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST"};
  for (const char* line : lines) core::PrintLine(p, line);
}

bool ChooseReloadFile(Program& p) {
  auto& s = p.core;
  core::ClearScreen(p);
  s.CurPage = "OTHR";
  ListDirectory(p, "BAKS\\*.*");
  std::string answer;
  double number = 0;
  std::string prompt = "Enter file for reload (B for BACKUP or CR for none):";
  core::PromptInput(p, answer, number, prompt);
  if (answer.empty()) return false;
  s.FileName = answer == "B" ? kDefaultBackup : answer;
  return true;
}

void LoadBackup(Program& p, const std::string& name) {
  p.core.FileName = name;
  LoadBackup(p);
}

void LoadBackup(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  CompletePath(s.FileName, "BAKS", "BK");
  if (!c.NetPath.empty()) core::ShowNotice(p, "Getting " + s.FileName, 10);
  std::vector<std::string> lines;
  s.LastError = 0;
  std::string name = s.FileName;
  if (!core::FileOk(p, p.platform.Disk().ReadLines(name, lines), name)) return;
  if (!EndsLikeABackup(lines)) {
    // Cut short, or the tail of another save after it: the tables stay as they are.
    core::ReportError(p, core::error::kPastEnd);
    core::ShowNotice(p, "Backup incomplete!", kNotSavedColour);
    return;
  }
  if (!EndsWith(name, kDefaultBackup)) {
    // Stations from an old backup would all be drawn faded.
    s.FadeMinutes = 0;
    s.FadeSetTime = p.platform.Seconds();
  }

  LoadState st;
  st.load = p.stations.LastKey == "L";
  if (s.StationCount == 0 || s.HeardCount == 0) {
    st.load = true;
    p.stations.LastKey = "L";
  }
  if (st.load) {
    for (int i = 1; i <= s.StationCount; ++i)
      s.StationPaths[i] = core::PadTo(" ", core::kPathWidth);
    s.HeardCount = s.StationCount = s.StatusCount = 0;
    c.InCount = c.OutCount = 0;
    for (auto& line : p.stations.TrafficLines) line.clear();
    // Slot numbers from before the load mean other stations now.
    s.CurStation = core::kNoSlot;
    s.CurHeard = core::kNoSlot;
    s.HookedStation = core::kNoSlot;
    s.AlarmStation = core::kNoSlot;
    s.GpsPendingSlot = core::kNoSlot;
  } else {
    st.paths = s.StationCount;
  }

  for (const auto& line : lines) {
    if (!ReadBackupLine(p, st, line)) {
      // A damaged file: what was read stays.
      core::ReportError(p, core::error::kPastEnd, name);
      break;
    }
  }
  if (st.load) p.stations.TrafficIndex = st.traffic;
  s.MapNeedsRedraw = true;
  // Messages came back: their page is the next display.
  if (c.InCount + c.OutCount > 0) s.QueuedKey = "R";
}

void SaveHistory(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  s.FileName = "TK" + DatedStamp(p);
  if (st.TrackPoints <= 0) return;
  bool logging = core::IsOn(p.config.LogToDisk) || st.SaveAll;
  bool written = false;
  if (logging) {
    PrintAt(p, s.ScreenRows - 2, 25, " Saving " + s.FileName);
    CompletePath(s.FileName, "HSTS", "HST");
    std::vector<std::string> lines;
    for (int i = 1; i <= st.TrackPoints; ++i)
      lines.push_back(OneLine(core::RTrim(st.TrackHistory[i])));
    s.LastError = 0;
    std::string name = s.FileName;
    written = core::FileOk(p, p.platform.Disk().WriteLines(name, lines), name);
    if (written) st.TrackPoints = 0;
  }
  // Without a file the 10 oldest records make room; so they do when the file could not be
  // written and the memory is full, so that it never runs over.
  if (!logging || (!written && st.TrackPoints >= kTrackCapacity - 1)) {
    int keep = std::max(0, st.TrackPoints - kTrackDrop);
    for (int i = 0; i < kTrackDrop; ++i) st.TrackHistory.RotateFirstToLast();
    st.TrackPoints = keep;
  }
  core::AlertSound(p, 2);
}

void SaveLog(Program& p) {
  auto& s = p.core;
  if (s.StatusCount <= 0) return;
  s.FileName = "BL" + DatedStamp(p);
  if (core::IsOn(p.config.LogToDisk) || p.stations.SaveAll) {
    PrintAt(p, s.ScreenRows - 2, 50, " Saving " + s.FileName);
    CompletePath(s.FileName, "LOGS", "LOG");
    std::vector<std::string> lines;
    for (int i = 1; i <= s.StatusCount; ++i)
      lines.push_back(OneLine(core::RTrim(s.StatusLines[i])));
    s.LastError = 0;
    std::string name = s.FileName;
    if (core::FileOk(p, p.platform.Disk().WriteLines(name, lines), name))
      p.stations.LogMark = s.StatusLines[std::max(0, s.StatusCount - 1)];
  }
  core::AlertSound(p, 2);
}

void SaveBeaconLog(Program& p) {
  auto& s = p.core;
  if (!core::IsOn(p.config.LogToDisk) || s.StatusCount <= 0) return;
  // The log of this minute is rewritten whole; no sound, as this runs on every new line.
  std::string name = "BL" + DatedStamp(p);
  CompletePath(name, "LOGS", "LOG");
  std::vector<std::string> lines;
  for (int i = 1; i <= s.StatusCount; ++i) lines.push_back(OneLine(core::RTrim(s.StatusLines[i])));
  s.LastError = 0;
  if (core::FileOk(p, p.platform.Disk().WriteLines(name, lines), name))
    p.stations.LogMark = s.StatusLines[std::max(0, s.StatusCount - 1)];
}

void AddTrackPoint(Program& p, int slot) {
  auto& st = p.stations;
  if (slot < 0 || slot > kMaxStations) return;
  if (st.TrackPoints >= kTrackCapacity - 1) SaveHistory(p);
  st.TrackPoints = std::min(st.TrackPoints + 1, kTrackCapacity);
  // Copied over the old point's characters: both are whole records nearly always.
  std::string& point = st.TrackHistory[st.TrackPoints];
  const std::string& record = p.core.Stations[slot];
  if (point.size() == record.size()) {
    std::memcpy(point.data(), record.data(), record.size());
  } else {
    point = record;
  }
}

void NetExchange(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  bool master = core::InStr(c.NetRole, "M") > 0;
  bool slave = core::InStr(c.NetRole, "S") > 0;
  if (!master && !slave) return;
  double now = p.platform.Seconds();
  if (std::fabs(now - s.LanSyncTime) <= c.NetUpdatePeriod) return;
  s.LanSyncTime = now;
  s.FileName = c.NetPath + kDefaultBackup;
  if (master) {
    SaveBackup(p);
  } else {
    p.stations.LastKey = "L";
    LoadBackup(p);
    maps::ChooseMap(p);
  }
}

void AskNetRole(Program& p) {
  auto& c = p.config;
  std::string key;
  core::AskKey(p, key, "Master, Slave, or None");
  if (key == "N") c.NetRole.clear();
  if (key != "M" && key != "S") return;
  c.NetRole = key;
  std::string answer;
  double number = c.NetUpdatePeriod;
  std::string prompt = "Enter path for NETWORK file (example D:)";
  core::PromptInput(p, answer, number, prompt);
  if (!answer.empty()) c.NetPath = answer + "\\";
  number = c.NetUpdatePeriod;
  prompt = "Enter update periodicity in Seconds";
  core::PromptInput(p, answer, number, prompt);
  c.NetUpdatePeriod = std::max(0.0, number);
}

bool DailySave(Program& p) {
  if (!core::IsOn(p.stations.DailySave)) return true;
  std::string date = p.platform.DateText();  // MM-DD-YYYY
  p.core.FileName =
      "BAKS\\MN" + core::Mid(date, 9, 2) + core::Mid(date, 1, 2) + core::Mid(date, 4, 2);
  return SaveBackup(p);
}

void BackupTimer(Program& p) {
  auto& st = p.stations;
  double now = p.platform.Seconds();
  // The clock drops back to 0 at midnight.
  if (st.LastBackupTick >= 0 && now < st.LastBackupTick) DailySave(p);
  st.LastBackupTick = now;
}

}  // namespace stations
