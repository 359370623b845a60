/*
 * Turns the operator's key presses into changes of the program's state and shows the outcome on
 * one line of the screen. A menu gets its key through Ask, then compares it with the letters it
 * knows and flips a switch, asks for a number or calls the next menu down. The settings are spread
 * over the config, core, radio, devices, stations and maps parts of Program, which the menus share
 * with the rest of the program. Nothing here writes the configuration: SetupMenu hands the caller
 * a word that says what remains to be done. SetupMenu and ControlsMenu redraw the settings line
 * last, so that it shows the new values.
 */
#include "config/setup_menus.h"

#include <cmath>

#include "core/console.h"
#include "core/errors.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "devices/nmea.h"
#include "objects/uplink.h"
#include "radio/paths.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/pages.h"

namespace config {

namespace {

using core::IsOn;
using core::kOff;
using core::kOn;
using core::Toggle;

// DfMode holds one of these two values or 0; SettingsLineText shows them as DFS and DFj.
constexpr int kDfsp = 55;
constexpr int kDfJr = 66;
constexpr int kMyDollar = 99;  // GpsPortMode: the GPS sends our own "$" sentences

std::string Ask(Program& p, const std::string& menu) {
  std::string key;
  core::AskKey(p, key, menu);
  return key;
}

// A numeric prompt; an empty answer keeps current, text without a number gives 0.
double AskNumber(Program& p, const std::string& question, double current) {
  std::string answer, prompt = question;
  double number = current;
  core::PromptInput(p, answer, number, prompt);
  // An infinite or undefined result becomes 0, so callers can store or truncate the number without
  // testing it.
  return std::isfinite(number) ? number : 0;
}

// Shows a message through the input prompt; whatever is typed in reply is dropped.
void ShowOnly(Program& p, const std::string& text) {
  std::string answer = "X", prompt = text;
  double number = 0;
  core::PromptInput(p, answer, number, prompt);
}

// Limits a number to the signed 16-bit range before the cast, since casting a double that does not
// fit an int is undefined. The fraction is cut towards zero: -5.5 gives -5.
int ClampInt(double value) {
  // Written with "!" so that NaN, which fails every comparison, ends here too and not in the cast.
  if (!(value > -32768)) return -32768;
  if (!(value < 32767)) return 32767;
  return static_cast<int>(value);
}

// True for a GPS on any of its three connections; the settings line shows the sentence type only
// then.
bool GpsInUse(const Program& p) {
  const auto& c = p.config;
  return IsOn(p.radio.GpsOnPort2) || c.HspGps != 0 || c.GpsPortMode != 0;
}

void DfMenu(Program& p) {
  auto& c = p.config;
  std::string key = Ask(p, "DF SETUP:   DFSP,  J-dfJr,  MAGvar");
  if (key == "D" || key == "J") {
    // A second key only clears: a DF unit is one kind or the other.
    c.DfMode = c.DfMode != 0 ? 0 : (key == "D" ? kDfsp : kDfJr);
  } else if (key == "M") {
    // Only whole degrees are kept, cut towards zero: -7.5 is stored as -7. ENTER leaves the old
    // value.
    c.MagVariation = std::trunc(
        AskNumber(p, "Enter your magnetic variation in degrees (W is -)", c.MagVariation));
    ShowOnly(p, "MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All VORN is TRUE!");
  }
}

// Own stations, objects and fixed points go to the GPS as waypoints.
void UploadWaypoints(Program& p) {
  auto& s = p.core;
  // Without a GPS on port 2 the pointer stays null and the loop ends before its first record; the
  // closing message still appears.
  core::SerialPort* port = IsOn(p.radio.GpsOnPort2) ? radio::Port2(p) : nullptr;
  for (int slot = 1; port && slot <= s.StationCount; ++slot) {
    const std::string& record = s.Stations[static_cast<size_t>(slot)];
    std::string kind = core::Mid(record, core::rec::kKind, 1);
    if (kind == "-" || kind == "_") continue;
    // The name is the last six characters of the call field without its trailing blanks, so a long
    // call keeps its suffix: "NOCALL-11" becomes "ALL-11", while "NOCALL   " stays "NOCALL".
    std::string name = core::LTrim(core::Right(core::RTrim(core::Left(record, 9)), 6));
    // Fields of the NMEA waypoint sentence in their fixed order: latitude, N or S, longitude, E or
    // W, name. The record positions count from 1.
    port->Write("$GPWPL," + core::Mid(record, 19, 7) + "," + core::Mid(record, 26, 1) + "," +
                core::Mid(record, 28, 8) + "," + core::Mid(record, 36, 1) + "," + name + "\r\n");
  }
  ShowOnly(p, "On Garmin 45, waypoints not shown until after Pwr Off-On cycle, I think?");
}

void GpsModesMenu(Program& p) {
  auto& c = p.config;
  std::string key =
      Ask(p, "GPS MODES:   BothGGA/RMC, ESP, GGA, HSP, Klynas, My$, NMEAlog, RMC, SPM");
  // Shared by HSP, ESP and SPM: choosing a port mode also sets the rate and cancels an earlier GPS
  // "off".
  auto port_gps = [&] {
    c.GpsPortMode = kOn;
    c.GpsRate = 180;
    p.devices.GpsOff = kOff;
  };
  if (key == "B") {
    // The sign carries the choice: the settings line shows GGA for a positive value, RMC for a
    // negative one and a blank for 0.
    c.GpsSentence = 0;
  } else if (key == "G") {
    c.GpsSentence = 7;
  } else if (key == "R") {
    c.GpsSentence = -7;
  } else if (key == "K") {
    c.StreetsMode = kOn;
  } else if (key == "H" || key == "E") {
    c.HspGps = kOn;
    port_gps();
    // ESP: the GPS is polled through the TNC.
    if (key == "E") c.HspGps = -2;
  } else if (key == "S") {
    port_gps();
  } else if (key == "M") {
    // Leaving this mode gives 0, even if another port mode was active before it was chosen.
    c.GpsPortMode = c.GpsPortMode != kMyDollar ? kMyDollar : 0;
  } else if (key == "N") {
    devices::ToggleNmeaCapture(p);
  }
}

void GpsMenu(Program& p) {
  std::string key = Ask(p, "GPS:  DGPS, Modes>, Off/On-GPS, Plots, Timesync, Waypoints");
  if (key == "M") {
    GpsModesMenu(p);
  } else if (key == "O") {
    p.devices.GpsOff = Toggle(p.devices.GpsOff);
  } else if (key == "T") {
    devices::RequestGpsTimeSync(p);
  } else if (key == "W") {
    UploadWaypoints(p);
  }
}

void ModesMenu(Program& p) {
  auto& c = p.config;
  std::string key = Ask(p, "MODES:  Master, OutNEWgga, Special, VivAro");
  if (key == "S") {
    c.SpecialMode = Toggle(c.SpecialMode);
    // Special mode needs this filter on; switching the mode off again leaves the filter as it is.
    if (IsOn(c.SpecialMode)) p.core.OtherFilter = kOn;
    radio::InitTnc(p, 0);
    radio::ShowControlFlags(p);
  } else if (key == "Z") {
    // Z clears any mode that is set, including master, and otherwise selects -1.
    c.NetMode = c.NetMode != 0 ? 0 : -1;
  } else if (key == "M") {
    // Master flips between 0 and 1 only. While NetMode is -1 the key does nothing, so Z has to
    // clear it first.
    if (c.NetMode == 1) {
      c.NetMode = 0;
    } else if (c.NetMode == 0) {
      c.NetMode = 1;
    }
  }
  core::ShowNotice(p, "", 0);
}

// OTHER "E": another graphics mode, laid out as start-up lays out its own.
bool ChangeScreenMode(Program& p) {
  auto& s = p.core;
  double mode = AskNumber(p, "Enter screen mode 2, 8 or 9 (ENTER to abort)", 0);
  if (mode != 2 && mode != 8 && mode != 9) return false;
  // The mode is switched before any layout value changes, so a refusal leaves the old layout
  // whole.
  if (!p.platform.SetMode(static_cast<int>(mode))) return false;
  s.ScreenMode = static_cast<int>(mode);
  // The layout is designed for the 350 lines of mode 9; 4/7 shrinks it to the 200 lines of the
  // other two. The row height follows: 14 * 4/7 = 8, and 25 rows of 8 fill 200 lines.
  s.VScale = mode == 9 ? 1 : 4.0 / 7.0;
  s.MapCentreY = mode == 9 ? 175 : 100;
  // Ties the horizontal scale to the vertical centre: 320 / 100 = 3.2 in modes 2 and 8, about 1.83
  // in mode 9.
  s.MapScaleX = 320.0 / s.MapCentreY;
  s.ScreenRows = 25;
  s.RowHeight = static_cast<int>(std::lround(14 * s.VScale));
  if (mode == 9) p.platform.Screen().SetPalette(6, 6);
  return true;
}

// Returns true only when a new screen mode was set, which tells SetupMenu to ask for the positions
// page.
bool OtherMenu(Program& p) {
  auto& c = p.config;
  std::string key = Ask(p, "OTHER:  AvgGndLvl, Beeps, DailySAVE, EGA, Game, Lock, Redraw, Zone");
  if (key == "A") {
    c.GroundLevel =
        AskNumber(p, "Enter your average ground level above sea level in Feet", c.GroundLevel);
  } else if (key == "B") {
    c.QuietBeeps = Toggle(c.QuietBeeps);
  } else if (key == "D") {
    p.stations.DailySave = Toggle(p.stations.DailySave);
  } else if (key == "E") {
    return ChangeScreenMode(p);
  } else if (key == "L") {
    c.OperatorLock = Toggle(c.OperatorLock);
  } else if (key == "R") {
    c.RedrawOn = Toggle(c.RedrawOn);
    // The period is asked for only on switching on; ENTER keeps the previous one.
    if (IsOn(c.RedrawOn))
      c.RedrawPeriod = ClampInt(AskNumber(p, "Enter Re-draw period in seconds", c.RedrawPeriod));
  } else if (key == "Z") {
    c.TimeZone = ClampInt(AskNumber(p, "Enter new time zone (-5 = EST)", c.TimeZone));
  }
  return false;
}

void FiltersMenu(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  std::string key = Ask(p, "FILTERS:  Fade-gray, HFgate, Junk, Limit, PosFltr, Other/BCNS");
  if (key == "F") {
    s.FadeMinutes = AskNumber(
        p, "Enter Fade time (120 minutes is standard) [" + core::NumberText(s.FadeMinutes) + "]",
        s.FadeMinutes);
    // A fade time of 0 also records the present moment; other values leave FadeSetTime alone.
    if (s.FadeMinutes == 0) s.FadeSetTime = p.platform.Seconds();
  } else if (key == "H") {
    s.GateFilter = Toggle(s.GateFilter);
  } else if (key == "J") {
    s.JunkFilter = Toggle(s.JunkFilter);
    if (IsOn(s.JunkFilter))
      ShowOnly(p, "The JUNK filter will slow packet processing.  May be a problem on slow PC's...");
  } else if (key == "L") {
    s.DigiLimit = ClampInt(
        AskNumber(p, "LIMIT Digi Path length (4 to 64) [" + core::NumberText(s.DigiLimit) + "]",
                  s.DigiLimit));
    stations::ShowDigiPaths(p, "");
  } else if (key == "O") {
    s.OtherFilter = Toggle(s.OtherFilter);
  } else if (key == "P") {
    c.FinePosFilter = Toggle(c.FinePosFilter);
  }
}

void BandsMenu(Program& p) {
  auto& c = p.config;
  std::string key = Ask(p, "BANDS:  2PORT,  HF,  VHF");
  if (key == "2") {
    c.TwoPortMode = Toggle(c.TwoPortMode);
  } else if (key == "H" || key == "V") {
    // The path rules of each band and the TNC's set-up go with the paths.
    radio::ChangeBand(p, key == "H");
  }
}

}  // namespace

std::string SetupMenu(Program& p) {
  std::string key = Ask(p, "SETUP:  DF>, Formats>, GPS>, Modes>, Other>, POSrate, SAVE, TNC");
  std::string result;
  if (key == "D") {
    DfMenu(p);
  } else if (key == "G") {
    GpsMenu(p);
  } else if (key == "M") {
    ModesMenu(p);
  } else if (key == "O") {
    if (OtherMenu(p)) result = "DoPos";
  } else if (key == "P") {
    objects::AskUplinkRate(p);
  } else if (key == "S") {
    result = "SAVE";
  } else if (key == "T") {
    radio::InitTnc(p, 999);
  }
  // Runs after every key, even one without a branch, because the prompts and sub-menus may have
  // changed what either line shows.
  core::ShowStatusLine(p, "", 0);
  ShowSettingsLine(p);
  return result;
}

void ControlsMenu(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  std::string key = Ask(p, "CONTROLS:  Bands>, DR, Filters>, Metric, Log, Xmt, Uplnks");
  if (key == "B") {
    BandsMenu(p);
  } else if (key == "D") {
    c.DeadReckoning = Toggle(c.DeadReckoning);
  } else if (key == "F") {
    FiltersMenu(p);
  } else if (key == "L") {
    c.LogToDisk = Toggle(c.LogToDisk);
  } else if (key == "M") {
    p.maps.MetricUnits = Toggle(p.maps.MetricUnits);
  } else if (key == "U") {
    c.ObjectsUp = Toggle(c.ObjectsUp);
  } else if (key == "X") {
    s.XmtEnabled = Toggle(s.XmtEnabled);
  }
  ShowSettingsLine(p);
}

void PrintMenu(Program& p) {
  auto& c = p.config;
  std::string key =
      Ask(p, "PRINT:  All(BMOT), Blns, Msgs, Objects, Status, Traffic, Posits, Wx, None");
  // The letter's place in the string picks its bit: B is 1, M 2, O 4, S 8, T 16, W 32, P 64. An
  // answer that is not exactly one character matches none.
  int bit = key.size() == 1 ? core::InStr("BMOSTWP", key) : 0;
  if (bit > 0) {
    // Flips one kind and leaves the others: O with 23 set gives 19, and O again gives 23.
    c.PrintOptions ^= 1 << (bit - 1);
  } else if (key == "A") {
    // 1 + 2 + 4 + 16, the bits of B, M, O and T; S, W and P are cleared.
    c.PrintOptions = 23;
  } else if (key == "N") {
    c.PrintOptions = 0;
    core::ShowNotice(p, "", 0);
  }
}

void CallsignFormatsMenu(Program& p) {
  auto& c = p.config;
  std::string key = Ask(p, "CALLSIGN FORMATS:  Callsign, Baro, Temps, Winds, Spd/Alt, NONE");
  // Set before the key is examined, so any answer but N brings the labels back. N hides them and
  // keeps LabelMode.
  c.CallLabels = kOn;
  if (key == "C") {
    c.LabelMode = 0;
  } else if (key == "W") {
    c.LabelMode = 1;
  } else if (key == "S") {
    c.LabelMode = 3;
  } else if (key == "T") {
    c.LabelMode = 9;
  } else if (key == "B") {
    c.LabelMode = 8;
  } else if (key == "N") {
    c.CallLabels = kOff;
  }
}

std::string SettingsLineText(const Program& p) {
  const auto& c = p.config;
  const auto& s = p.core;
  // The alternatives for a column are equally wide, here five characters, so that later columns
  // stay in place. Keep the width when adding one.
  std::string line = c.DfMode == kDfsp ? " DFS " : (c.DfMode == kDfJr ? " DFj " : "     ");

  // Each later rule that matches wins.
  std::string word = "| TNC ";
  if (c.TncType == -1) word = "| AEA ";
  if (c.TncType == 3) word = "| KAN ";
  if (c.TncType == 4) word = "|THD7 ";
  if (c.TncType == 5) word = "|KISS ";
  if (c.TncType >= 8) word = "| PAC ";
  if (c.WxOnPort2 != 0) word = "| wx  ";
  if (c.WxOnPort2 < -3) word = "| dvs ";
  if (c.GpsPortMode != 0) word = "| spm ";
  if (c.GpsPortMode == kMyDollar) word = "| my$ ";
  if (c.HspGps != 0) word = "| hsp ";
  // Must follow the two tests above: ESP sets GpsPortMode as well as HspGps, so the word goes from
  // spm to hsp to esp.
  if (c.HspGps == -2) word = "| esp ";
  if (IsOn(p.radio.GpsOnPort2)) word = "| gps ";
  if (IsOn(c.StreetsMode)) word = "|strts";
  if (IsOn(p.devices.GpsOff)) word = "| OFF ";
  line += word;

  // One column with four uses, the last match winning: baud rate and time zone, ground level,
  // redraw, lock. With a four-character baud rate each is ten wide.
  std::string field = "| " + c.TncBaud + core::Right("  " + core::NumberText(c.TimeZone), 4);
  if (c.GroundLevel != 0)
    field = "| AGL=" + core::Right("   " + core::NumberText(c.GroundLevel), 4);
  if (IsOn(c.RedrawOn)) field = "| REDRAW  ";
  if (IsOn(c.OperatorLock)) field = "| LOCKED  ";
  line += field;

  line += IsOn(c.WxLog) ? "|LogW" : "|" + core::PrintedNumber(c.CwSpeed);
  // The gate filter takes this column over, hiding the GPS sentence type while it is on.
  if (IsOn(s.GateFilter)) {
    line += "|GFL";
  } else if (GpsInUse(p) && c.GpsSentence != 0) {
    line += c.GpsSentence < 0 ? "|RMC" : "|GGA";
  } else {
    line += "|   ";
  }
  line += IsOn(s.JunkFilter) ? "| JUNK " : "|filtrs";
  // Cut from the left to seven characters, so the rate at the end survives when the pair is too
  // long.
  line +=
      "|" + core::Right(
                core::NumberText(c.GpsPeriod) + "/" + core::LTrim(core::NumberText(c.GpsRate)), 7);
  line += IsOn(c.QuietBeeps) ? "|beep" : "|BEEP";
  const std::string& alias = IsOn(c.HfMode) ? c.HfAlias : c.VhfAlias;
  line += "|MYA " + core::PadTo(core::Left(alias, 5), 5);
  std::string alternates;
  // Entry 0 is not shown; the second bound keeps the index inside the array if kAltPaths is made
  // smaller.
  for (int i = 1; i <= 3 && i < kAltPaths; ++i) {
    alternates += "|" + c.AltPathNames[static_cast<size_t>(i)] +
                  core::Right(core::PrintedNumber(c.AltPathPercent[static_cast<size_t>(i)]), 2);
  }
  line += core::PadTo(alternates, 15);
  line += "|" + core::PadTo(core::Left(p.maps.MapListSuffix, 4), 4);
  return line;
}

void ShowSettingsLine(Program& p) {
  auto& s = p.core;
  // Nothing is drawn while the screen dozes, the control flags included.
  if (s.ScreenDozing) return;
  const int row = s.ScreenRows - 2;
  core::Locate(p, row, 1);
  core::Print(p, core::Left(SettingsLineText(p), 80));
  p.platform.Screen().Box(0, (row - 1) * s.RowHeight, 639, row * s.RowHeight - 1, 12);
  radio::ShowControlFlags(p);
}

}  // namespace config
