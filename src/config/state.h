#pragma once
// Settings kept in the configuration file, and the configuration file's own state.
//
// The file stores settings of nearly every subsystem. They live here, grouped under the
// subsystem that uses them, except the map's (view, saved views, map list, offsets, label
// colour, metric units), which are the maps' own state, and a few shared switches of the
// core's. Defaults are those of a new configuration (SetDefaults sets them).

#include <array>
#include <string>

#include "core/state.h"

namespace config {

constexpr int kPathEntries = 12;
constexpr int kAltPaths = 4;
constexpr int kWxAlarmLimits = 5;

struct State {
  // --- the configuration file -------------------------------------------------------------
  std::string ConfigExt = "VOR";
  std::string ConfigName = "\\CFIGQEL.VOR";
  int NoReload = 0;            // switch: "/N" on the command line, start without the backup
  bool ConfigMissing = false;  // the file did not exist; the first-run set-up runs

  // --- configuration and set-up menus -----------------------------------------------------
  std::string OperatorInfo;
  int OperatorLock = 0;
  int TimeZone = 0;     // hours from UTC to local time (-5 for EST)
  int ClockIsZulu = 0;  // switch: the PC clock keeps UTC
  int QuietBeeps = 0;
  int DecodeOption = 0;
  int FreqFlag = 0;
  int CmpFlag = 0;
  int RedrawPeriod = 0;
  int RedrawOn = 0;
  int StreetsMode = 0;
  int TwoPortMode = 0;
  int PrintOptions = 0;
  int PreferredRows = 25;
  int DefaultTextColour = 15;
  int BackgroundColour = 0;
  int FinePosFilter = 0;

  // --- stations: the backup exchange through a network directory -------------------------
  int LogToDisk = 0;
  std::string NetRole;  // "", "M" master or "S" slave
  std::string NetPath;  // directory of the shared backup, "D:\" style, ending in "\"
  double NetUpdatePeriod = 0;

  // --- core: the own station -------------------------------------------------------------
  std::string OwnCall = "NOCALL   ";
  double OwnLat = 0;
  double OwnLon = 0;

  // --- maps ------------------------------------------------------------------------------
  int CapGridMode = 0;

  // --- radio: ports and TNC --------------------------------------------------------------
  std::string TncPort;  // "COM1:" .. "COM4:" or "NONE"
  std::string Port1Device = "TNC";
  int TncType = 0;
  int DualPort = 0;
  int TncEnabled = 0;
  std::string TncBaud;
  std::string HfAlias = "ECHO";
  std::string VhfAlias = "RELAY";
  int HfMode = 0;  // switch: the HF band is selected
  std::string Port2Name;
  std::string Port2Baud;
  int WxOnPort2 = 0;
  int GpsPortMode = 0;
  int HspGps = 0;
  int NetMode = 0;
  int SpecialMode = 0;
  int CwSpeed = 20;

  // --- radio: beacon schedule and digipeater paths ---------------------------------------
  double MaxInterval = 1800;
  double GpsPeriod = 60;
  double GpsRate = 540;
  int ObjectsUp = core::kOn;
  std::string QueryText = "?VORN?";
  std::string DigiPath = " VIA WIDE";
  std::array<std::string, kPathEntries + 1> PathTable{};  // entries 1..12
  std::array<std::string, kAltPaths> AltPathNames{};      // entries 0..3
  std::array<double, kAltPaths> AltPathPercent{};

  // --- devices: GPS and weather ----------------------------------------------------------
  int RainUnits = 0;
  int WxLog = 0;
  int GpsSentence = 0;
  double GroundLevel = 0;
  std::array<double, kWxAlarmLimits> WxAlarmLimits{999, -99, 99, 99, 1024};
  int JustWxAlways = 0;
  bool NmeaCapture = false;  // the NMEA capture file is open
  std::string NmeaCaptureName;

  // --- display ---------------------------------------------------------------------------
  int LabelMode = 9;
  int DeadReckoning = core::kOn;
  int CallLabels = core::kOn;  // station labels on the map

  // --- objects: DF -----------------------------------------------------------------------
  int DfMode = 0;
  double MagVariation = 0;

  // --- messaging -------------------------------------------------------------------------
  std::string BulletinGroups;
  std::string MsgGroups = "ALL, CQ, QST, DOS";
  // Received messages and own outgoing lines share 40 slots (1..40 in use).
  std::array<std::string, core::kMessageCapacity + 2> InMessages{};
  std::array<int, core::kMessageCapacity + 2> InDupCount{};
  int InCount = 0;
  std::array<std::string, core::kMessageCapacity + 2> OutLines{};
  std::array<double, core::kMessageCapacity + 2> NextMsgTime{};
  std::array<double, core::kMessageCapacity + 2> MsgInterval{};
  int OutCount = 0;
};

}  // namespace config
