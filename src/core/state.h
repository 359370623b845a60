#pragma once
// The core's share of the program state: the station table with its parallel per-slot arrays,
// the heard and status lists, the shared scalars, the screen geometry, the main-loop timers and
// the error handler's fields. Sized once and kept for the whole run.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/raster.h"
#include "core/slot_array.h"

struct Program;

namespace core {

constexpr int kMaxStations = 96;
constexpr int kMaxHeard = 96;
constexpr int kMessageCapacity = 40;
constexpr int kMapListCapacity = 170;
constexpr int kMapBuffers = 3;
constexpr int kMapPoints = 3000;
constexpr int kDxSpots = 10;
constexpr int kRawLines = 13;

constexpr int kRecordWidth = 80;
constexpr int kPathWidth = 50;
constexpr int kHourlyWidth = 23;
// Slot of StationHourly that counts queries received per hour.
constexpr int kQuerySlot = kMaxStations + 2;
// Slot sentinels: no station; the slot a new record is drawn from before it is stored (past
// the last station); and, for KillStation, the oldest station without a question.
constexpr int kNoSlot = -1;
constexpr int kScratchSlot = kMaxStations;
constexpr int kOldestSlot = 999;

// Switches keep the stored values: 0 off, -1 on.
constexpr int kOn = -1;
constexpr int kOff = 0;
inline bool IsOn(int sw) { return sw != 0; }
inline int Toggle(int sw) { return ~sw; }

struct State {
  // --- station table ----------------------------------------------------------------------
  // Slots 1..kMaxStations of the per-slot arrays, and lines 1..kMaxHeard-1 of the lists, are
  // rings (core/slot_array.h), so that dropping the oldest entry of a full table moves nothing.
  template <class T, size_t N>
  using Slots = SlotArray<T, N, 1, kMaxStations>;
  template <size_t N>
  using ListLines = SlotArray<std::string, N, 1, kMaxHeard - 1>;
  Slots<std::string, kMaxStations + 2> Stations{};
  Slots<std::string, kMaxStations + 2> StationPaths{};
  Slots<std::string, kMaxStations + 3> StationHourly{};
  Slots<float, kMaxStations + 1> StationNextTx{};
  Slots<int16_t, kMaxStations + 1> StationTxCount{};
  Slots<int16_t, kMaxStations + 1> StationLeg{};
  ListLines<kMaxHeard + 2> Heard{};
  ListLines<kMaxHeard + 2> StatusLines{};
  std::string CurRecord;
  std::string NewRecord;

  int StationCount = 0;
  int CurStation = kNoSlot;
  bool NewSlotMark = false;
  int AlarmStation = kNoSlot;
  int HeardCount = 0;
  int CurHeard = kNoSlot;
  int StatusCount = 0;
  int HookedStation = kNoSlot;   // the station shown by the station commands
  int GpsPendingSlot = kNoSlot;  // slot waiting for its second GPS sentence
  bool MapNeedsRedraw = true;

  std::string ZuluStamp = "000000z";
  std::string LocalStamp = "000000";
  std::string CurPage = "OTHR";
  std::string PacketTrace;
  std::string WhereAmI;
  double LastRxTime = 0;
  long PacketCount = 0;
  std::array<std::string, kRawLines + 2> RawLines{};
  int RawLineIndex = 0;

  int XmtEnabled = kOn;
  int OtherFilter = kOff;
  int GateFilter = kOff;
  int DigiLimit = 0;
  int JunkFilter = kOff;
  double FadeMinutes = 120;
  int IdsThisHour = 0;

  // --- screen -----------------------------------------------------------------------------
  int ScreenMode = 9;
  int MapCentreY = 175;
  double VScale = 1;
  int RowHeight = 14;
  int MaxRows = 25;
  int ScreenRows = 25;
  int TwoPages = 1;
  bool MousePresent = false;
  bool ScreenDozing = false;
  double MapScaleX = 320.0 / 175;  // horizontal map scale, 320 / MapCentreY
  Image CursorMark;                // the map cursor, a small yellow circle
  // Text cursor and colours of the text grid (1-based).
  int CursorRow = 1;
  int CursorCol = 1;
  int TextColour = 15;
  int TextBackground = 0;

  // --- main loop --------------------------------------------------------------------------
  std::string DestVersion = "R30";
  double NextHousekeeping = 0;
  // The main loop's housekeeping step, for the few places below the loop that must run it
  // (a replay ends with one); set by the application at start-up.
  std::function<void(Program&)> RunHousekeeping;
  double LastKeyTime = 0;
  double GpsPendingTime = 0;  // when the pending GPS record was made; 0 none
  double NetMinimizedTime = 0;
  double LanSyncTime = 0;
  double ChannelLoadTime = 0;
  double FadeSetTime = -1;  // when FadeMinutes was last entered; negative: never
  double LastReminderTime = 0;
  int BandFactor = 1;
  std::string DelayedPacket;  // one-shot packet sent after a delay
  int DelayedAge = 0;
  bool StatusListChanged = false;

  // --- key handler (keys.cpp) -------------------------------------------------------------
  std::string QueuedKey;  // a key another part wants handled next, before the keyboard's
  int StationCursor = 0;  // the slot the next/previous-station keys step from
  int QrtMode = kOff;     // switch (F6): the own course/speed text reads "QRT"

  // --- error recovery ---------------------------------------------------------------------
  // While the display is being probed, an illegal-function error is a refusal of the feature
  // being tried and only records its fallback.
  enum class Probe { None, Mode9, Mode8, Rows43, SecondPage };
  Probe Probing = Probe::None;
  int LastError = 0;
  std::string FileName;
  std::string Key;
  std::string MenuAnswer;
  int IoRetries = 0;                // device I/O retries of the step in progress
  int ShownAlarmStation = kNoSlot;  // the alarm station last brought into view
};

}  // namespace core
