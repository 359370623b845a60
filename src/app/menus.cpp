// The one-key menus of the core: LIST, FILE, INPUT, INPUT MY and OPERATIONS, and the shell.

#include <cmath>

#include "app/keys.h"
#include "config/setup_menus.h"
#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/telemetry.h"
#include "display/plot.h"
#include "maps/maplist.h"
#include "objects/df_phg.h"
#include "objects/objects.h"
#include "radio/paths.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/backup.h"
#include "stations/commands.h"
#include "stations/lists.h"
#include "stations/pages.h"
#include "stations/replay.h"

namespace app {

// The application stands on the kernel and reads its names unqualified.
using namespace core;

namespace {


// Callers compare the returned text with whole one-letter strings, so an answer that matches no
// branch runs no command. OperationsMenu is the exception: its last branch redraws the page.
std::string AskMenu(Program& p, const std::string& text) {
  std::string key;
  core::AskKey(p, key, text);
  return key;
}

// A line prompt; false when the answer was empty (the caller keeps what it had).
bool AskLine(Program& p, const std::string& text, std::string& answer, double& number) {
  std::string prompt = text;
  // Cleared first, so that text left by an earlier prompt cannot pass for an answer to this one.
  answer.clear();
  core::PromptInput(p, answer, number, prompt);
  return !answer.empty();
}

}  // namespace

void ListMenu(Program& p) {
  std::string key = AskMenu(p, "LIST:  Log,  Resources,  Status,  Telemetry");
  if (key == "L") {
    stations::ShowLog(p);
  } else if (key == "R") {
    stations::ShowDxSpots(p);
  } else if (key == "S") {
    stations::ShowStatus(p);
  } else if (key == "T") {
    decode::TelemetryPage(p, 1);
  }
}

void FileMenu(Program& p) {
  std::string key =
      AskMenu(p, "FILE CMDs: Append, DOS, Ethernet, Load, New, OrderLists, Print>, Replay, Save");
  if (key == "A" || key == "L") {
    // LastKey ("A" or "L") tells the loader to append or to replace.
    if (stations::ChooseReloadFile(p)) stations::LoadBackup(p);
    // This stands outside the test above, so a map is chosen even when the operator picked no
    // file; only the READ page is left as it is.
    if (p.core.CurPage != "READ") maps::ChooseMap(p);
  } else if (key == "D") {
    DosShell(p);
  } else if (key == "E") {
    stations::AskNetRole(p);
  } else if (key == "N") {
    stations::ClearLists(p);
    stations::ShowStatus(p);
  } else if (key == "O") {
    stations::OrderLists(p);
    // A list page shows the stations in their old order until it is redrawn; the other pages are
    // left alone.
    if (stations::IsListPage(p)) stations::RedrawPage(p);
  } else if (key == "P") {
    config::PrintMenu(p);
  } else if (key == "R") {
    stations::ReplayFile(p);
  } else if (key == "S") {
    stations::SaveBackupAs(p);
  }
}

void InputMenu(Program& p) {
  std::string key = AskMenu(p, "INPUT:  AddOBJ, DF, MYdata>, PwrHtGain, Save-pos, Up-pos");
  if (key == "A") {
    objects::AddObject(p);
  } else if (key == "D") {
    objects::EnterOwnDfReport(p);
  } else if (key == "M") {
    InputMyMenu(p);
  } else if (key == "P") {
    objects::EnterOwnPhg(p);
  } else if (key == "S") {
    // Save-pos and Up-pos share one routine and differ only in the character handed over, '*' here
    // and '+' below.
    objects::QuickObject(p, '*');
  } else if (key == "U") {
    objects::QuickObject(p, '+');
  }
}

void InputMyMenu(Program& p) {
  std::string key =
      AskMenu(p, "INPUT MY:  BLTNgroups, MSGgroups, Heading,  Posit,  Radar,  Status");
  // Both group prompts share these two. AskLine needs a number to hand on, but only the text is
  // used here.
  std::string answer;
  double number = 0;
  if (key == "B") {
    // Enter alone keeps the stored groups. A new list changes the settings in memory and reaches
    // the file with the next config::WriteConfig.
    if (AskLine(p, "Enter list of BULLETIN Group calls separated by commas", answer, number))
      p.config.BulletinGroups = answer;
  } else if (key == "M") {
    if (AskLine(p, "Enter list of MSG groups separated by commas", answer, number))
      p.config.MsgGroups = answer;
  } else if (key == "H") {
    objects::EnterOwnHeading(p);
  } else if (key == "P") {
    objects::EnterOwnPosition(p);
  } else if (key == "R") {
    // The radar entry belongs to the station display, which keeps the range in degrees.
    display::AskRadarRange(p);
  } else if (key == "S") {
    radio::EnterStatus(p);
  }
}

void OperationsMenu(Program& p) {
  auto& s = p.core;
  std::string key =
      AskMenu(p, "OPERATIONS:  ALARMclear, COMM, Digipath, (E), Find, ReplayTrks, Unproto");
  if (key == "A") {
    // Slot 0 is the own record and kNoSlot means no alarm, so the flag is blanked only for a slot
    // from 1 to StationCount.
    if (s.AlarmStation > 0 && s.AlarmStation <= s.StationCount)
      SetMid(s.Stations[static_cast<size_t>(s.AlarmStation)], rec::kFlag, " ");
    // Housekeeping sounds the alert for as long as this holds a slot, so clearing it is what ends
    // the noise.
    s.AlarmStation = core::kNoSlot;
  } else if (key == "C") {
    std::string port = AskMenu(p, "Communicate with GPS, WX, DF or TNC port");
    bool gps = p.config.HspGps != 0 || p.config.GpsPortMode != 0;
    // Enter alone chooses the TNC. "G" reaches the HSP terminal only when one of the two GPS
    // settings is on, "D" reaches it regardless, and other answers open the second port.
    if (port == "T" || port.empty()) {
      radio::TncTerminal(p, "T", "Entering CMD: mode...");
    } else if ((port == "G" && gps) || port == "D") {
      radio::TncTerminal(p, "G", "Entering HSP: mode...");
    } else {
      radio::Port2Terminal(p);
    }
    stations::RedrawPage(p);
  } else if (key == "D") {
    radio::PathsMenu(p);
  } else if (key == "E" || key == "U") {
    radio::ChangePath(p);
  } else if (key == "F") {
    stations::FindCommand(p);
  } else if (key == "P" || key == "Q") {
    // These two keys are not in the prompt; they still get an answer that names the menu to use.
    core::ShowHelpLine(p, "Ping and Query moved to XMT Key menu", 14);
  } else if (key == "R") {
    stations::ReplayTrackMemory(p);
  } else {
    stations::RedrawPage(p);
  }
}

void DosShell(Program& p) {
  auto& s = p.core;
  auto& platform = p.platform;
  // The graphics mode stays in s.ScreenMode while the screen is in text mode 0, and that is what
  // brings it back after the shell.
  platform.SetMode(0);
  s.ScreenRows = 25;
  Locate(p, 25, 1);
  Print(p, "To return to VORN, be sure you are in VORN directory and type EXIT...");
  // The main loop presents the screen only after the key handler returns, so the hint has to be
  // shown here, before the shell takes over.
  platform.Present();
  bool ran = platform.RunShell();
  platform.SetMode(s.ScreenMode);
  if (s.ScreenMode == 9) platform.Screen().SetPalette(6, 6);
  // The height goes back to the 25-row value to match ScreenRows: 14 * 1 = 14 in mode 9, and 14 *
  // 4/7 = 8 in the 200-line modes. Rounding absorbs the inexact 4/7.
  s.RowHeight = static_cast<int>(std::lround(14 * s.VScale));
  stations::RedrawPage(p);
  // No housekeeping ran while the shell was open, so the schedule is looked at now instead of at
  // the next timer.
  radio::ScheduleTick(p);
  // Shown last, because the redraw above would paint over it.
  if (!ran)
    core::ShowHelpLine(
        p, " No command shell can be started here: run vorn from a terminal to use DOS.", 12);
}

}  // namespace app
