/*
 * Brings the station up, then polls its inputs in turn on one thread until a ProgramExit unwinds
 * to Run, which returns its code. StartUp sizes the tables and settles the screen geometry before
 * it draws, then loads the settings and opens the ports. A MainLoopPass runs Housekeeping when
 * that is due, stores a waiting GPS fix, polls the TNC and handles at most one key. The steps
 * share their data through the Program state, where times are seconds since midnight.
 */
#include "core/main_loop.h"

#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "config/config_file.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/keys.h"
#include "core/program.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/report_rows.h"
#include "display/plot.h"
#include "maps/controls.h"
#include "maps/draw.h"
#include "maps/maplist.h"
#include "radio/morse.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/backup.h"
#include "stations/pages.h"
#include "stations/prompts.h"

namespace core {

namespace {

constexpr double kHousekeeping_s = 4.5;
constexpr double kGpsCompanion_s = 2.3;
constexpr double kGpsSentence_s = 9;
constexpr double kNetMinimized_s = 400;
constexpr double kIdleReorder_s = 9999;
constexpr double kChannelLoad_s = 15;
constexpr double kFadeReset_s = 7200;
constexpr double kReminder_s = 10;

// Takes the distance either way, because the clock drops to 0 at midnight: 86399 and 1 are 86398
// seconds apart, so a timer running then fires at once instead of waiting most of a day.
bool Elapsed(double now, double since, double limit) { return std::fabs(now - since) > limit; }

// Modes 8 and 2 both have 200 lines and share the second set. MapScaleX is derived from the
// centre, 320 / 175 = 1.83 or 320 / 100 = 3.2, so it has to come last.
void SetGeometry(State& s, int mode) {
  s.ScreenMode = mode;
  if (mode == 9) {
    s.MapCentreY = 175, s.VScale = 1, s.RowHeight = 14;
  } else {
    s.MapCentreY = 100, s.VScale = 4.0 / 7.0, s.RowHeight = 8;
  }
  s.MapScaleX = 320.0 / s.MapCentreY;
}

// The display is probed by trying each feature; a refusal is the illegal-function error the
// handler turns into the fallback.
void ProbeDisplay(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  s.ScreenRows = 25, s.MaxRows = 25;
  SetGeometry(s, 9);
  if (!platform.SetMode(9)) {
    SetGeometry(s, 8);
    if (!platform.SetMode(8)) {
      platform.SetMode(2);
      s.ScreenMode = 2;
    }
  }
  platform.Screen().SetPalette(6, 6);
  if (platform.AllowTextRows(43)) s.MaxRows = 43;
  platform.Screen().SetPalette(6, 6);
  s.TwoPages = platform.AllowSecondPage() ? 1 : 0;
}

// Draws the mark on the page, lifts it off as a 9 by 7 pixel image and blanks the spot. The page
// must be clear and MapCentreY set by then, or other pixels would be lifted too.
void MakeCursorMark(Program& p) {
  auto& screen = p.platform.Screen();
  int cx = 320, cy = p.core.MapCentreY;
  screen.Circle(cx, cy, 4, 14);
  p.core.CursorMark = screen.GetImage(cx - 4, cy - 3, cx + 4, cy + 3);
  screen.FillBox(cx - 4, cy - 3, cx + 4, cy + 3, 0);
}

int DaysInMonth(int month) {
  switch (month) {
    case 2: return 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

// The pending state is cleared before the slot is tested, so a fix without a slot is dropped
// instead of being tried again on the next pass.
void CompletePendingFix(Program& p) {
  auto& s = p.core;
  auto& gps = p.devices;
  s.CurStation = s.GpsPendingSlot;
  gps.GpsPending = false;
  s.GpsPendingSlot = -1;
  if (s.CurStation < 0) return;
  s.CurRecord = gps.GpsPendingRecord;
  display::StoreAndPlot(p);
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
  s.DestVersion = "R30";
  SizeTables(p);
  ProbeDisplay(p);
  ClearScreen(p);
  s.CurPage = "OTHR";
  s.MousePresent = platform.ResetMouse();
  MakeCursorMark(p);
  ClockStamps(p);

  // From here on a failure goes to the error handler; one in start-up must not stop the
  // station from coming up.
  try {
    config::SetDefaults(p);
    bool loaded = config::LoadConfig(p);
    maps::SetMapDefaults(p);
    s.AlarmStation = -1;
    s.HookedStation = -1;
    if (!loaded) config::FirstRunSetup(p);
    bool position_known = p.maps.ViewLat != 0 || p.maps.ViewLon != 0;
    maps::LoadMapList(p);
    if (position_known && !IsOn(p.config.NoReload)) stations::LoadBackup(p, "BACKUP.BK");
    if (p.config.WxOnPort2 != 0)
      s.Stations[0] = PadTo(Left(s.Stations[0], rec::kComment - 1) + "No WX data", kRecordWidth);
    if (IsOn(p.radio.GpsOnPort2) || p.config.GpsPortMode != 0) {
      SetMid(s.Stations[0], rec::kLat, "0000.00");
      SetMid(s.Stations[0], rec::kLon, "00000.00");
      stations::ShowPositions(p);
    } else if (s.CurPage != "READ") {
      maps::ChooseMap(p);
    }
    s.MapNeedsRedraw = true;
    radio::OpenPorts(p);
    // Gives the ports a moment, then throws away what came in while they opened, so it is not
    // taken for received packets.
    platform.Pause(0.02);
    radio::DiscardTncInput(p);
  } catch (const FatalError& error) {
    ShowErrorBox(p, error.number);
  }
  // Start-up counts as a key press. With 0 here, a start later than 02:46:39, which is 9999
  // seconds after midnight, could set off the idle reordering in the first Housekeeping.
  s.LastKeyTime = platform.Seconds();
  if (InStr(p.config.NetRole, "M")) s.LanSyncTime = s.LastKeyTime;
}

// An error abandons the rest of its pass, is shown, and the next pass starts afresh. bad_alloc has
// to be caught ahead of std::exception, its base class. ProgramExit has no base class, so it
// passes through to Run.
void MainLoop(Program& p) {
  for (;;) {
    try {
      for (;;) MainLoopPass(p);
    } catch (const FatalError& error) {
      ShowErrorBox(p, error.number);
    } catch (const std::bad_alloc&) {
      ShowErrorBox(p, error::kOutOfMemory);
    } catch (const std::exception&) {
      ShowErrorBox(p, error::kInternal);
    }
  }
}

void MainLoopPass(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  s.FileName = "COMM";
  s.LastError = 0;
  s.IoRetries = 0;
  double now = platform.Seconds();
  if (Elapsed(now, s.NextHousekeeping, kHousekeeping_s)) Housekeeping(p);
  if (p.devices.GpsPending && platform.Seconds() - s.GpsPendingTime > kGpsCompanion_s)
    CompletePendingFix(p);
  if (radio::TncBytesWaiting(p) > 5) radio::PollTnc(p);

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
  if (platform.CloseRequested()) {
    // Closing the window is quitting with a save: nothing the station holds is lost.
    radio::ExitTnc(p);
    stations::SaveBackupAtQuit(p, false);
    throw ProgramExit{0};
  }
  HandleKey(p);
  platform.Present();
  platform.Idle(kIdle_s);
}

void Housekeeping(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  double now = platform.Seconds();
  // The next run falls due 4.5 to 5.5 seconds from now: at 100 with a random 0.4 the mark is
  // 100.4, and MainLoopPass lets it get more than 4.5 seconds old, until 104.9.
  s.NextHousekeeping = now + platform.Random();
  ClockStamps(p);
  platform.Reseed(static_cast<unsigned>(now * 1000));

  // Zero means the net is not minimized. Otherwise the state lasts 400 seconds plus the current
  // station's number, 425 for station 25, and then transmitting is switched on again.
  if (s.NetMinimizedTime != 0 && Elapsed(now, s.NetMinimizedTime, kNetMinimized_s + s.CurStation)) {
    s.NetMinimizedTime = 0;
    s.XmtEnabled = kOn;
  }
  if (now - s.LastRxTime > kGpsSentence_s) p.devices.GpsInProgress = false;
  stations::NetExchange(p);
  if (HourlyShiftHour(p) != static_cast<int>(Val(Mid(s.LocalStamp, 3, 2)))) HourTick(p);

  if (s.AlarmStation != -1) {
    AlertSound(p, 14);
    // The sound repeats on each run while the alarm stands, but the station is brought up once.
    // The reset to -1 below lets the same station come up again at a later alarm.
    if (s.AlarmStation != s.ShownAlarmStation) {
      s.ShownAlarmStation = s.AlarmStation;
      s.CurStation = s.AlarmStation;
      stations::ShowStation(p, s.AlarmStation);
    }
    Locate(p, 14, 1);
    Print(p, "HOOK or hit OPS-ALARMclear to silence Alarm");
  } else {
    s.ShownAlarmStation = -1;
  }

  if (!s.ScreenDozing && now - s.LastKeyTime > kIdleReorder_s && Left(s.LocalStamp, 2) != "01") {
    s.LastKeyTime = now;
    if (s.StationCount > 16) {
      stations::ShowStatusLine(p, "Ordering LATEST STATUS with latest last....", 14);
      stations::OrderLists(p);
    }
    s.AlarmStation = -1;
  }

  stations::BackupTimer(p);
  radio::ScheduleTick(p);
  s.BandFactor = IsOn(p.config.HfMode) ? 2 : 1;

  if (!s.DelayedPacket.empty()) {
    // The age counts runs, not clock time: starting from 0, the seventh run makes it 35 and sends
    // the packet.
    s.DelayedAge += 5;
    if (s.DelayedAge > 30) {
      radio::SendToTnc(p, s.DelayedPacket);
      s.DelayedPacket.clear();
      s.DelayedAge = 0;
    }
  }
  if (s.StatusListChanged) {
    // Cleared before saving, so a save that throws is not repeated on the next run.
    s.StatusListChanged = false;
    stations::SaveBeaconLog(p);
  }
  if (Elapsed(now, s.ChannelLoadTime, kChannelLoad_s)) {
    s.ChannelLoadTime = now;
    radio::SampleChannelLoad(p);
  }
  if (s.FadeSetTime != 0 && Elapsed(now, s.FadeSetTime, kFadeReset_s)) {
    s.FadeMinutes = 120;
    s.FadeSetTime = 0;
  }
}

// TimeZone is subtracted, so zones west of Greenwich are negative. Local 22:15 on 31 January with
// TimeZone -5 gives hour 27, which becomes hour 3 of day 32 and then day 1: the stamps are
// "312215" and "010315z".
void ClockStamps(Program& p) {
  auto& s = p.core;
  std::string date = p.platform.DateText();  // MM-DD-YYYY
  std::string time = p.platform.TimeText();  // HH:MM:SS
  int month = static_cast<int>(Val(Mid(date, 1, 2)));
  int day = static_cast<int>(Val(Mid(date, 4, 2)));
  int hour = static_cast<int>(Val(Mid(time, 1, 2)));
  std::string minute = Mid(time, 4, 2);
  s.LocalStamp = TwoDigits(day) + TwoDigits(hour) + minute;
  if (!IsOn(p.config.ClockIsZulu)) {
    hour -= p.config.TimeZone;
    while (hour < 0) {
      hour += 24;
      day -= 1;
      // Before the first of the month lies the last day of the month before.
      if (day < 1) day = DaysInMonth(month == 1 ? 12 : month - 1);
    }
    while (hour >= 24) {
      hour -= 24;
      day += 1;
      if (day > DaysInMonth(month)) day = 1;
    }
  }
  s.ZuluStamp = TwoDigits(day) + TwoDigits(hour) + minute + "z";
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
  if ((p.messaging.NewBulletin || minimized) && Elapsed(now, s.LastReminderTime, kReminder_s)) {
    s.LastReminderTime = now;
    Locate(p, 13, 1);
    Print(p, "NEW BULLETIN! CK B-PAGE");
    if (minimized) {
      Locate(p, 14, 1);
      Print(p, "NET MINIMIZED!  Overide with C-X)");
    }
    radio::SendMorse(p, "B");
  }
}

// Escape leaves before the TNC and the backup are touched. An answer other than Q or X, an empty
// one included, returns to the main loop.
void Quit(Program& p) {
  std::string key;
  stations::AskKey(p, key, "Quit with changes, eXit and save, ESC with no saves, any key to resume");
  if (key == "\x1b") throw ProgramExit{0};
  if (key != "Q" && key != "X") return;
  radio::ExitTnc(p, key);  // "Q" asks for the TNC's beacon interval
  stations::SaveBackupAtQuit(p, key == "Q");
  throw ProgramExit{0};
}

}  // namespace core
