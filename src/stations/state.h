#pragma once

#include <array>
#include <string>

#include "core/slot_array.h"

namespace stations {

constexpr int kTrafficCapacity = 40;
constexpr int kTrackCapacity = 160;
constexpr int kBulletinCapacity = 40;
constexpr int kBulletinWidth = 86;

struct State {
  // Traffic between other stations: a ring, TrafficIndex the newest entry (0 = empty).
  std::array<std::string, kTrafficCapacity + 1> TrafficLines{};
  int TrafficIndex = 0;
  int TrafficSize = kTrafficCapacity;
  // Bulletins, kept sorted: a 12-character key (sender ">" tag) and the text from its colon.
  // Slots 1..BulletinCount; slot 41 takes a new line that found no room.
  std::array<std::string, kBulletinCapacity + 2> BulletinLines{};
  int BulletinCount = 0;
  int BulletinSeparators = 0;  // blank lines the bulletins page last put between senders
  double LastQstTime = -1e9;   // when "QST" last sounded for a new bulletin
  // The last key read by WaitKey ("" for ENTER).
  std::string LastKey;

  // --- backup, history and log files ------------------------------------------------------
  // Track memory: position records of tracked stations, slots 1..TrackPoints. A ring, so that
  // dropping the oldest points to make room moves none of the others.
  core::SlotArray<std::string, kTrackCapacity + 1, 1, kTrackCapacity> TrackHistory{};
  int TrackPoints = 0;
  bool SaveAll = false;        // the next backup also writes the history and log files
  std::string SaveNotice;      // why the last backup was not written ("" when it was)
  std::string LogMark;         // the second-to-last status line when the last log file was written
  int DailySave = 0;           // switch: a dated backup at midnight
  double LastBackupTick = -1;  // clock at the previous backup timer run (midnight check)
  // Replay of history files, backups and NMEA captures.
  std::string ReplaySource;  // "F" a file, "M" the track memory
  int ReplayMode = 0;        // 0 history file, -1 backup, 13 raw NMEA text
  double ReplayDelay = 0.4;
  bool ReplayPaused = false;
  bool ReplayDots = false;
  std::string LastReplayFile;
  std::string AutotrackCall;

  // --- list pages (pages.cpp, lists.cpp, just.cpp) ------------------------------------------
  // First list index shown on the station pages (positions, heard, JUST, digi-path), the
  // status page and the log page.
  int StationsTop = 0;
  int HeardTop = 0;
  int StatusTop = 0;
  // Where the next JUST listing goes on.
  int JustResume = 0;
  int JustPageStart = 0;  // where the JUST page on screen began
  // VIEW page: -1 shows the data part of each packet, 0 the whole line with its path.
  int ViewMode = 0;
  // The map's station filter, shared by the map and the JUST listing: a class ("DoD", "DoM",
  // "DoW", "DoN", "spcl", "objs"), a two-character symbol, or "" for all. ShowAllStations
  // is on (-1) while no selection is made.
  std::string DisplayFilter;
  int ShowAllStations = -1;
  // Pixel row of the list-page cursor (0: not placed yet), and where its marker is drawn
  // (-1: nowhere).
  int ListCursorY = 0;
  int ListMarkY = -1;
  // The slot the next-weather-station search resumes after (-1: start again).
  int WxCursor = -1;
  // The last text the find command looked for.
  std::string LastFind;
  // Centre of the circle round the station ShowStation shows on the map (x -1: none).
  int StationCircleX = -1;
  int StationCircleY = -1;
  // The map under the current one is shown over it (the live packet row stays quiet).
  bool AltMapShown = false;
};

}  // namespace stations
