#include "app/main_loop.h"

#include <cmath>
#include <string>
#include <utility>

#include "app/keys.h"
#include "config/config_file.h"
#include "core/clock_stamps.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/report_rows.h"
#include "devices/ports.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "messaging/incoming.h"
#include "radio/exchange.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/backup.h"
#include "stations/pages.h"

namespace app {

// The application stands on the kernel and reads its names unqualified.
using namespace core;

namespace {

constexpr double kHousekeeping_s = 4.5;
constexpr double kGpsCompanion_s = 2.3;
constexpr double kGpsSentence_s = 9;
constexpr double kNetMinimized_s = 400;
constexpr double kIdleReorder_s = 9999;
constexpr double kChannelLoad_s = 15;
constexpr double kFadeReset_s = 7200;
constexpr double kReminder_s = 10;
constexpr double kDay_s = 86400;

// The clock distance between two times of day, as the timers compare them.
bool Apart(double now, double since, double limit) { return std::fabs(now - since) > limit; }
// Seconds from since to now on a clock that returns to 0 at midnight.
double SinceOnClock(double now, double since) {
  double passed = now - since;
  return passed < 0 ? passed + kDay_s : passed;
}

void SetGeometry(State& s, int mode) {
  s.ScreenMode = mode;
  if (mode == 9) {
    s.MapCentreY = 175, s.VScale = 1, s.RowHeight = 14;
  } else {
    s.MapCentreY = 100, s.VScale = 4.0 / 7.0, s.RowHeight = 8;
  }
  s.MapScaleX = 320.0 / s.MapCentreY;
}

// The display is probed by trying each feature; a refusal is the illegal-function error, which
// the handler turns into the feature's fallback while the probe is on.
void ProbeDisplay(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  auto refused = [&](State::Probe probe) {
    s.Probing = probe;
    ReportError(p, error::kIllegalFunction);
  };
  s.ScreenRows = 25, s.MaxRows = 25;
  SetGeometry(s, 9);
  if (!platform.SetMode(9)) refused(State::Probe::Mode9);
  if (s.ScreenMode == 8) {
    SetGeometry(s, 8);
    if (!platform.SetMode(8)) refused(State::Probe::Mode8);
  }
  // Two colours at 640 x 200 is the mode every adapter has.
  if (s.ScreenMode == 2) platform.SetMode(2);
  platform.Screen().SetPalette(6, 6);
  s.MaxRows = 43;
  if (!platform.AllowTextRows(43)) refused(State::Probe::Rows43);
  s.ScreenRows = 25;
  platform.Screen().SetPalette(6, 6);
  s.TwoPages = 1;
  if (!platform.AllowSecondPage()) refused(State::Probe::SecondPage);
  s.Probing = State::Probe::None;
  s.LastError = 0;
}

void MakeCursorMark(Program& p) {
  auto& screen = p.platform.Screen();
  int cx = 320, cy = p.core.MapCentreY;
  screen.Circle(cx, cy, 4, 14);
  p.core.CursorMark = screen.GetImage(cx - 4, cy - 3, cx + 4, cy + 3);
  screen.FillBox(cx - 4, cy - 3, cx + 4, cy + 3, 0);
}

bool GpsConfigured(const Program& p) {
  return IsOn(p.radio.GpsOnPort2) || p.config.GpsPortMode != 0 || p.config.HspGps != 0;
}

// One start-up step under the error handler, named for the error box.
void Step(Program& p, const char* name, const std::function<void()>& step) {
  p.core.WhereAmI = name;
  Guarded(p, step);
}

// The program directory must hold its subdirectories; say so at once when it does not, rather
// than on the first save.
void CheckProgramDirectory(Program& p) {
  std::filesystem::path host;
  if (p.platform.Disk().Locate("SYSTEM\\RESTORE.TNC", host) != FileStatus::PathNotFound) return;
  ReportError(p, error::kPathNotFound, "SYSTEM");
}

void CompletePendingFix(Program& p) {
  auto& s = p.core;
  s.CurStation = s.GpsPendingSlot;
  s.GpsPendingSlot = core::kNoSlot;
  s.GpsPendingTime = 0;
  p.devices.GpsPending = false;
  p.devices.GpsInProgress = false;
  if (s.CurStation < 0) return;
  display::StoreAndPlot(p, s.CurStation, p.devices.GpsPendingRecord);
  decode::ShowListRow(p, " Pos");
}

}  // namespace

int Run(Program& p) {
  try {
    StartUp(p);
    MainLoop(p);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

void StartUp(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  s.RunHousekeeping = Housekeeping;
  s.DestVersion = "R30";
  SizeTables(p);
  ClearScreen(p);
  s.CurPage = "OTHR";
  ProbeDisplay(p);
  ClearScreen(p);
  s.MousePresent = platform.ResetMouse();
  MakeCursorMark(p);
  ClockStamps(p);

  // From here on every failure goes to the error handler.
  Step(p, "CheckDirectory", [&] { CheckProgramDirectory(p); });
  bool have_config = true;
  Step(p, "SetDefaults", [&] { config::SetDefaults(p); });
  Step(p, "LoadConfig", [&] { have_config = config::LoadConfig(p); });
  Step(p, "MapDefaults", [&] { maps::SetMapDefaults(p); });
  s.AlarmStation = core::kNoSlot;
  s.HookedStation = core::kNoSlot;
  bool reload = !IsOn(p.config.NoReload);
  if (!have_config) {
    Step(p, "FirstRunSetup", [&] { config::FirstRunSetup(p); });
    reload = false;
  }
  // Without a map centre the own position is not set yet, and a backup would not fit it.
  if (p.maps.ViewLat == 0 && p.maps.ViewLon == 0) reload = false;
  Step(p, "LoadMapList", [&] { maps::LoadMapList(p); });
  if (reload) Step(p, "LoadBackup", [&] { stations::LoadBackup(p, "BACKUP.BK"); });
  if (p.config.WxOnPort2 != 0)
    s.Stations[0] = PadTo(Left(s.Stations[0], rec::kComment - 1) + "No WX data", kRecordWidth);
  if (GpsConfigured(p)) {
    SetMid(s.Stations[0], rec::kLat, "0000.00");
    SetMid(s.Stations[0], rec::kLon, "00000.00");
    Step(p, "ShowPositions", [&] { stations::ShowPositions(p); });
  } else if (s.CurPage != "READ") {
    Step(p, "ChooseMap", [&] { maps::ChooseMap(p); });
  }
  s.MapNeedsRedraw = true;
  Step(p, "OpenPorts", [&] { radio::OpenPorts(p); });
  platform.Pause(0.02);
  Step(p, "DiscardTncInput", [&] { radio::DiscardTncInput(p); });
  s.WhereAmI.clear();
  s.LastKeyTime = platform.Seconds();
  if (InStr(p.config.NetRole, "M") > 0) s.LanSyncTime = s.LastKeyTime;
}

void MainLoop(Program& p) { RunLoop(p, MainLoopPass); }

void RunLoop(Program& p, const std::function<void(Program&)>& pass) {
  for (;;)
    Guarded(p, [&] {
      for (;;) pass(p);
    });
}

void MainLoopPass(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  s.FileName = "COMM";
  s.LastError = 0;
  s.IoRetries = 0;
  // Housekeeping's TNC traffic goes on over the next passes; it comes round again once that
  // has all gone, as it would after traffic sent at once.
  if (!p.radio.HousekeepingQueued &&
      Apart(platform.Seconds(), s.NextHousekeeping, kHousekeeping_s)) {
    radio::Queued queued(p);
    Housekeeping(p);
  }
  if (s.GpsPendingSlot >= 0 && s.GpsPendingTime != 0 &&
      SinceOnClock(platform.Seconds(), s.GpsPendingTime) > kGpsCompanion_s)
    CompletePendingFix(p);
  {
    // The devices' TNC traffic, a device that came back being set up, and the decoder's
    // replies go out over the next passes.
    radio::Queued queued(p);
    devices::DevicesTick(p);
    int waiting = radio::TncBytesWaiting(p);
    // Lines already taken in but left by the last pass's budget need no new bytes; while the
    // TNC's answers are awaited, the exchange reads the device.
    if ((waiting > 5 && !radio::HoldingInput(p)) || radio::TncInputPending(p)) radio::PollTnc(p);
    radio::RunExchange(p);
  }

  s.Key.clear();
  if (s.MousePresent) {
    s.Key = maps::PointerEvent(p);
    if (s.Key == "c") {
      platform.SetMousePosition(320, s.MapCentreY);
      s.Key.clear();
    }
  }
  // A key that cut a map drawing short comes first.
  if (s.Key.empty()) s.Key = std::exchange(p.maps.PendingKey, {});
  // A queued key is handled before the keyboard is read again, so that keys typed meanwhile
  // keep their order and reach the prompts of the queued key's command.
  if (s.Key.empty() && s.QueuedKey.empty()) s.Key = platform.ReadKey();
  // Closing the window is leaving as "X" does: nothing the station holds is lost.
  if (platform.CloseRequested()) {
    s.Key = "X";
    radio::ExitTnc(p, "X");
    // A backup that could not be written is not a clean end.
    throw ProgramExit{stations::SaveBackupAtQuit(p, false) ? 0 : 1};
  }
  HandleKey(p);
  platform.Present();
  radio::IdleForInput(p, kIdle_s);
}

namespace {

// Housekeeping after the beacons: the schedule, the delayed packet, logs and samples.
void HousekeepingTail(Program& p, double now) {
  auto& s = p.core;
  radio::ShowSchedule(p);
  s.BandFactor = IsOn(p.config.HfMode) ? 2 : 1;

  if (!s.DelayedPacket.empty()) {
    s.DelayedAge += 5;
    if (s.DelayedAge > 30) {
      std::string packet = std::move(s.DelayedPacket);
      s.DelayedPacket.clear();
      s.DelayedAge = 0;
      radio::SendToTnc(p, radio::SendKind::kOnce, packet);
    }
  }
  if (s.StatusListChanged) {
    s.StatusListChanged = false;
    stations::SaveBeaconLog(p);
  }
  if (Apart(now, s.ChannelLoadTime, kChannelLoad_s)) {
    s.ChannelLoadTime = now;
    radio::SampleChannelLoad(p);
  }
  if (s.FadeSetTime >= 0 && SinceOnClock(now, s.FadeSetTime) > kFadeReset_s) {
    s.FadeMinutes = 120;
    s.FadeSetTime = -1;
  }
}

}  // namespace

void Housekeeping(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  double now = platform.Seconds();
  s.NextHousekeeping = now + platform.Random();
  ClockStamps(p);
  platform.Reseed(static_cast<unsigned>(now * 1000) + 1);

  if (s.NetMinimizedTime != 0 && Apart(now, s.NetMinimizedTime, kNetMinimized_s + s.CurStation)) {
    s.NetMinimizedTime = 0;
    s.XmtEnabled = kOn;
  }
  if (SinceOnClock(now, s.LastRxTime) > kGpsSentence_s) p.devices.GpsInProgress = false;
  // The master's save or the slave's load, once a period (LanSyncTime).
  stations::NetExchange(p);
  if (HourlyShiftHour(p) != static_cast<int>(Val(Mid(s.LocalStamp, 3, 2)))) HourTick(p);

  if (s.AlarmStation != core::kNoSlot) {
    AlertSound(p, 14);
    if (s.AlarmStation != s.ShownAlarmStation) {
      s.ShownAlarmStation = s.AlarmStation;
      s.CurStation = s.AlarmStation;
      stations::ShowStation(p, s.AlarmStation);
    }
    Locate(p, 14, 1);
    Print(p, "HOOK or hit OPS-ALARMclear to silence Alarm");
  } else {
    s.ShownAlarmStation = core::kNoSlot;
  }

  if (!s.ScreenDozing && SinceOnClock(now, s.LastKeyTime) > kIdleReorder_s &&
      Left(s.LocalStamp, 2) != "01") {
    s.LastKeyTime = now;
    if (s.StationCount > 16) stations::OrderLists(p);
    s.AlarmStation = core::kNoSlot;
  }

  stations::BackupTimer(p);
  radio::ScheduleTick(p);
  messaging::ResendLastAck(p);
  // The rest comes after the traffic above, as when it is sent at once.
  p.radio.HousekeepingQueued = true;
  radio::InOrder(p, [now](Program& p) {
    p.radio.HousekeepingQueued = false;
    HousekeepingTail(p, now);
  });
}

void KeyHandlerTail(Program& p) {
  auto& s = p.core;
  double now = p.platform.Seconds();
  s.LastKeyTime = now;
  if (s.ScreenDozing) {
    Locate(p, 2, 1);
    Print(p, " SCREEN is DOZing... Hit SPACE-BAR for map or 'L,P,H,D,R,T' to restore");
    s.CurPage = "DOZ";
  }
  if (Left(s.CurPage, 3) != " MP") s.MapNeedsRedraw = true;
  bool minimized = s.NetMinimizedTime != 0;
  if ((p.messaging.NewBulletin || minimized) && Apart(now, s.LastReminderTime, kReminder_s)) {
    s.LastReminderTime = now;
    Locate(p, 13, 1);
    Print(p, "NEW BULLETIN! CK B-PAGE");
    if (minimized) {
      Locate(p, 14, 1);
      Print(p, "NET MINIMIZED!  Overide with C-X)");
    }
    core::SendMorse(p, "B");
  }
}

void Quit(Program& p) {
  auto& s = p.core;
  std::string key;
  core::AskKey(p, key, "Quit with changes, eXit and save, ESC with no saves, any key to resume");
  if (key == "\x1b") throw ProgramExit{0};
  if (key != "Q" && key != "X") return;
  s.Key = key;
  // The TNC hand-back: the quit notice, "SYSTEM\RESTORE.TNC" (or the line saying it is
  // missing) and the TNC's own beacon; "Q" asks for the beacon interval.
  radio::ExitTnc(p, key);
  // "Q" asks for the backup's name, "X" saves the standard one.
  if (stations::SaveBackupAtQuit(p, key == "Q")) throw ProgramExit{0};
  // Nothing was saved: the station stays on the air with its TNC set up again, and the
  // notice says why (ESC still leaves without saving).
  if (core::IsOn(p.config.TncEnabled)) radio::InitTnc(p, 1);
  stations::RedrawPage(p);
  core::ShowNotice(p, p.stations.SaveNotice, 12);
}

}  // namespace app
