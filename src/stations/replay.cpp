/*
 * Replays position records on the map one at a time, from the lines of a file or from the track
 * memory. ReplayFile and ReplayTrackMemory set ReplayMode and hand over to ReplayTracks, whose
 * loop takes a record from NextRecord, filters it by call, draws it, handles a key and pauses.
 * ReplayMode must be set before the loop starts, because NextRecord picks the line format by it.
 * Settings changed for the replay are put back after the loop, so every way out of the loop must
 * lead there.
 */
#include "stations/replay.h"

#include <utility>

#include "core/console.h"
#include "core/files.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/text_reader.h"
#include "devices/nmea.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/maplist.h"
#include "objects/df.h"
#include "stations/autotrack.h"
#include "stations/backup.h"
#include "stations/file_list.h"

namespace stations {

namespace {

constexpr double kFileDelay_s = 0.15;
constexpr double kStartDelay_s = 0.4;
// The three speeds of the F, M and S keys, each pause four times as long as the one before.
constexpr double kFast_s = 0.1;
constexpr double kMedium_s = 0.4;
constexpr double kSlow_s = 1.6;
constexpr int kHistoryMode = 0;
constexpr int kBackupMode = -1;
constexpr int kNmeaMode = 13;

// The next key: one that came while the map was drawn goes first.
std::string NextReplayKey(Program& p) {
  // The exchange empties PendingKey, so a held key is used just once. An empty result means that
  // no key has come.
  std::string key = std::exchange(p.maps.PendingKey, {});
  if (key.empty()) key = p.platform.ReadKey();
  // Only single characters are upper-cased; in a two-character key the second one is a key code,
  // which a case change could alter.
  return key.size() == 1 ? core::UCase(key) : key;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && core::Right(text, static_cast<int>(tail.size())) == tail;
}

// Uses the input prompt to show a message; whatever is typed is thrown away.
void ShowOnly(Program& p, const std::string& text) {
  std::string answer = "X";
  double number = 0;
  std::string prompt = text;
  core::PromptInput(p, answer, number, prompt);
}

void ShowBanners(Program& p) {
  core::ShowNotice(p, "* REPLAYING TRACKS *", 11);
  core::ShowHelpLine(p, " REPLAY CMDS: PgUp/Dn, HOME, Dots, Calls, Fast, Med, Slow, Pause, Quit ",
                     14);
}

// The next record of the replay; false at its end.
struct Source {
  // Null selects the track memory, read by slot; otherwise next walks the lines. The lines are
  // borrowed and must outlive the replay.
  const std::vector<std::string>* lines = nullptr;
  size_t next = 0;
  int slot = 0;
};

bool NextRecord(Program& p, Source& src, std::string& record) {
  auto& st = p.stations;
  if (!src.lines) {
    // Slots are used from 1, so the counter goes up before the read, and slot TrackPoints is still
    // included.
    if (++src.slot > st.TrackPoints) return false;
    record = st.TrackHistory[src.slot];
    return true;
  }
  while (src.next < src.lines->size()) {
    std::string line = (*src.lines)[src.next++];
    if (st.ReplayMode == kBackupMode) {
      // In a backup the position lines form one block, so the first line without "p," ends the
      // replay.
      if (core::Left(line, 2) != "p,") return false;
      line = core::Mid(line, 3);
    } else if (st.ReplayMode == kNmeaMode) {
      auto converted = NmeaRecord(p, line);
      // Lines without a usable position are passed over, and the loop tries the next one.
      if (!converted) continue;
      record = *converted;
      return true;
    }
    record = RecordFromFile(line);
    return true;
  }
  return false;
}

// The map of the view could not be loaded: no slot holds it.
bool MapMissing(const Program& p) {
  const auto& m = p.maps;
  // The indexes are checked first, because the comparison below reads both arrays with them.
  if (m.CurSlot < 0 || m.CurSlot >= static_cast<int>(m.Slots.size())) return true;
  if (m.CurMapEntry < 0 || m.CurMapEntry > m.MapListCount) return true;
  return m.Slots[m.CurSlot].SlotFile != m.MapList[m.CurMapEntry].MapName;
}

// The replayed station is drawn from the last slot of the table, so the table itself is
// untouched; with dots on it leaves a trail of dots.
void DrawReplayed(Program& p, const std::string& record) {
  auto& s = p.core;
  s.Stations[core::kMaxStations] = record;
  // The map's own dots setting is saved and put back, so the replay's dots apply to this one
  // drawing only.
  int dots = p.display.PlotDotsOnly;
  if (p.stations.ReplayDots) p.display.PlotDotsOnly = core::kOn;
  display::DrawStation(p, core::kMaxStations, display::kNormalColour);
  p.display.PlotDotsOnly = dots;
}

// A replay key; false when it ends the replay.
bool ReplayKey(Program& p, const std::string& key) {
  auto& st = p.stations;
  auto& c = p.config;
  if (key.size() == 2 && key[0] == '\0') {
    // PgUp, PgDn, HOME and the other zoom keys, about the replayed position.
    if (maps::ZoomKey(p, key[1]) == maps::Zoom::Zoomed) {
      // The view is centred on the cursor, which ReplayTracks has set to the drawn record, before
      // the map for the new scale is chosen.
      p.maps.ViewLat = p.maps.CursorLat;
      p.maps.ViewLon = p.maps.CursorLon;
      maps::ChooseMap(p);
    }
  }
  if (key == "Q") return false;
  if (key == "C") c.CallLabels = core::Toggle(c.CallLabels);
  if (key == "F") st.ReplayDelay = kFast_s;
  if (key == "M") st.ReplayDelay = kMedium_s;
  if (key == "S") st.ReplayDelay = kSlow_s;
  if (key == "P") st.ReplayPaused = !st.ReplayPaused;
  if (key == " ") maps::ChooseMap(p);
  if (key == "D") st.ReplayDots = !st.ReplayDots;
  // A key may have redrawn the map over the banners, so they are shown again after every key
  // except Q.
  ShowBanners(p);
  return true;
}

}  // namespace

std::optional<std::string> NmeaRecord(Program& p, const std::string& line) {
  int dollar = core::InStr(line, "$");
  if (dollar == 0) return std::nullopt;
  // Text before the "$" is taken as the call; a bare sentence gets "NMEA".
  std::string call = dollar > 1 ? core::Left(line, dollar - 1) : "NMEA";
  int k = dollar - 1;
  // In "AB$GPRMC,..." the "$" is character 3, so k is 2, the type "RMC" starts at 6, and the
  // fields are read from the comma at 9.
  std::string type = core::Mid(line, k + 4, 3);
  // The fields before the position: GGA its time, RMC its time and status, GLL none.
  int skip = type == "GGA" ? 1 : type == "RMC" ? 2 : type == "GLL" ? 0 : -1;
  if (skip < 0) return std::nullopt;
  auto& s = p.core;
  // Replayed lines are no own fix: no notices for the own station, no clock setting.
  int keep_station = s.CurStation;
  std::string keep_trace = s.PacketTrace;
  s.CurStation = -1;
  int column = k + 7;
  bool error = false;
  for (int i = 0; i < skip; ++i) devices::NextField(p, line, column, error);
  std::string position;
  devices::NmeaLatLon(p, line, column, position, error);
  // Restored before the error test, so a bad sentence leaves the program's state unchanged too.
  s.CurStation = keep_station;
  s.PacketTrace = keep_trace;
  if (error) return std::nullopt;
  // The stamp is the program's present ZuluStamp, not the time in the sentence, which was skipped.
  return core::PadTo(core::PadTo(call, core::rec::kCallLen) + " $" + s.ZuluStamp + position + ">",
                     core::kRecordWidth);
}

bool ChooseReplayFile(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  core::ClearScreen(p);
  for (const char* line :
       {"History files are saved when you do a FILES-SAVE,  or automatically  when 100",
        "posit's have been logged and LOG is ON.  .HST filenames include the day, hour",
        "and minute when saved.  Join files together with an editor if needed.", "",
        "You may REPLAY backup files from the  BAKS  directory by adding the extension",
        ".BK or raw NMEA text files by adding .DOS.   Otherwise .HST is assumed.", "", ""})
    core::PrintLine(p, line);
  ListDirectory(p, "HSTS\\*.*");
  std::string answer;
  double number = 0;
  std::string prompt = "Enter Track File, or .BK or .DOS [" + st.LastReplayFile + "]";
  core::PromptInput(p, answer, number, prompt);
  // ENTER alone keeps the last name; if there is none either, the function returns false.
  if (!answer.empty()) st.LastReplayFile = answer;
  s.FileName = st.LastReplayFile;
  if (s.FileName.empty()) return false;
  if (EndsWith(s.FileName, "BK")) {
    st.ReplayMode = kBackupMode;
    CompletePath(s.FileName, "BAKS", "BK");
  } else if (EndsWith(s.FileName, "DOS")) {
    // The name of a raw text file is used as typed, while the other two kinds have their path
    // completed.
    st.ReplayMode = kNmeaMode;
  } else {
    st.ReplayMode = kHistoryMode;
    CompletePath(s.FileName, "HSTS", "HST");
  }
  return true;
}

void ReplayFile(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  if (!ChooseReplayFile(p)) return;
  st.ReplaySource = "F";
  if (p.config.NmeaCapture) {
    ShowOnly(p, "Close NMEA LOG first.");
    return;
  }
  std::vector<std::string> lines;
  if (p.platform.Disk().ReadLines(s.FileName, lines) != core::FileStatus::Ok) {
    ShowOnly(p, "FILE ERROR!");
    return;
  }
  st.ReplayDelay = kFileDelay_s;
  s.CurPage = "none";
  if (st.ReplayMode == kBackupMode) {
    size_t first = 0;
    while (first < lines.size() && core::Left(lines[first], 2) != "p,") ++first;
    // NextRecord stops at the first line without "p,", so whatever comes before the block has to
    // go. Without any such line the list becomes empty and the replay ends at once.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(first));
  }
  ReplayTracks(p, &lines);
}

void ReplayTrackMemory(Program& p) {
  p.stations.ReplaySource = "M";
  p.stations.ReplayMode = kHistoryMode;
  ReplayTracks(p, nullptr);
}

void ReplayTracks(Program& p, const std::vector<std::string>* lines) {
  auto& s = p.core;
  auto& st = p.stations;
  auto& c = p.config;
  // Switched off for each drawn record and restored after the loop.
  int dead_reckoning = p.config.DeadReckoning;
  std::string answer;
  double number = 0;
  std::string prompt = "Enter one callsign to AUTOTRACK, or hit ENTER to see all";
  core::PromptInput(p, answer, number, prompt);
  st.AutotrackCall = answer;
  objects::ResetPlots(p);
  maps::ChooseMap(p);
  s.CurPage = " MP";
  st.ReplayDelay = kStartDelay_s;
  st.ReplayPaused = false;
  ShowBanners(p);

  Source src;
  src.lines = lines;
  for (;;) {
    // Tested on every pass, because a zoom key may have chosen another map.
    if (MapMissing(p)) {
      core::Locate(p, s.ScreenRows - 10, 40);
      core::Print(p, "MAP not FOUND!");
    }
    if (st.ReplayPaused) {
      core::Locate(p, 1, 51);
      core::Print(p, " PAUSE!  Hit (P) to continue ");
      // The pause is left by a key, so keys are read while it lasts.
      std::string key = NextReplayKey(p);
      // Q also works during a pause. No record is taken while paused, so the replay goes on with
      // the next one.
      if (!key.empty() && !ReplayKey(p, key)) break;
      p.platform.Pause(st.ReplayDelay);
      continue;
    }
    std::string record;
    if (!NextRecord(p, src, record)) break;
    const std::string& call = st.AutotrackCall;
    // Only the length of the call is compared: "AB" lets "AB1" and "AB2" through, and an empty
    // call lets everything through. Records passed over cost no pause.
    if (core::UCase(core::Left(record, static_cast<int>(call.size()))) != call) continue;
    core::Locate(p, s.ScreenRows, 1);
    core::Print(p, core::Left(record, 79));
    auto pos = core::RecordLatLon(record);
    // The view follows the station only for a call of two or more characters; with fewer, the
    // records may belong to many stations.
    if (call.size() >= 2) KeepOnScreen(p, pos.lat, pos.lon);
    p.config.DeadReckoning = core::kOff;
    DrawReplayed(p, record);
    std::string key = NextReplayKey(p);
    if (!key.empty()) {
      // The cursor moves to the record only when a key has come, so that zooming works around the
      // position just drawn.
      p.maps.CursorLat = pos.lat;
      p.maps.CursorLon = pos.lon;
      if (!ReplayKey(p, key)) break;
    }
    p.platform.Pause(st.ReplayDelay);
  }

  core::ShowHelpLine(p, "", c.BackgroundColour);
  // The keys may have left the cursor on a replayed position, so it goes back to the centre of the
  // view.
  p.maps.CursorLat = p.maps.ViewLat;
  p.maps.CursorLon = p.maps.ViewLon;
  p.config.DeadReckoning = dead_reckoning;
  st.ReplayDots = false;
  // The hook may be unset, so it is tested before the call.
  if (p.core.RunHousekeeping) p.core.RunHousekeeping(p);
}

}  // namespace stations
