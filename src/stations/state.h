#pragma once

#include <array>
#include <string>

namespace stations {

constexpr int kTrafficCapacity = 40;
constexpr int kTrackCapacity = 160;

struct State {
  // Traffic between other stations: a ring, TrafficIndex the newest entry (0 = empty).
  std::array<std::string, kTrafficCapacity + 1> TrafficLines{};
  int TrafficIndex = 0;
  int TrafficSize = kTrafficCapacity;
  // The last key read by WaitKey ("" for ENTER).
  std::string LastKey;

  // --- backup, history and log files ------------------------------------------------------
  // Track memory: position records of tracked stations, slots 1..TrackPoints.
  std::array<std::string, kTrackCapacity + 1> TrackHistory{};
  int TrackPoints = 0;
  bool SaveAll = false;  // the next backup also writes the history and log files
  std::string LogMark;   // the second-to-last status line when the last log file was written
  int DailySave = 0;     // switch: a dated backup at midnight
  double LastBackupTick = -1;  // clock at the previous backup timer run (midnight check)
  bool ShowMessagesNext = false;  // a loaded backup brought messages: show their page next
  // Replay of history files, backups and NMEA captures.
  std::string ReplaySource;  // "F" a file, "M" the track memory
  int ReplayMode = 0;        // 0 history file, -1 backup, 13 raw NMEA text
  double ReplayDelay = 0.4;
  bool ReplayPaused = false;
  bool ReplayDots = false;
  std::string LastReplayFile;
  std::string AutotrackCall;
};

}  // namespace stations
