/*
 * Checks start-up, the passes of the main loop, the periodic housekeeping, the clock stamps, the
 * reminders after a key and the way out of the program. A typical test builds its own TestProgram
 * on a manual clock, sets a timer or flag, moves the clock with Advance and runs one pass, so that
 * a time limit is bracketed by one check before it and one after. Results are read from program
 * state, screen rows and the tone log, where the pitch tells Morse (800 Hz) from the alarm (2000
 * Hz). Tests that can reach a prompt call EndOnUnexpectedKeys first.
 */
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/clock_stamps.h"
#include "core/errors.h"
#include "core/station_table.h"
#include "core/text.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace app {
namespace {

using namespace core;

using vorntest::kWhiteInk;
using vorntest::RowText;
using vorntest::TestProgram;

// A question that waits for a key the test did not give ends the program after a while (of
// the manual clock), so that it cannot hang the test; a map drawing that looks for a key in
// passing is not disturbed.
void EndOnUnexpectedKeys(TestProgram& t) {
  auto script = t.dir() / "end.keys";
  std::ofstream(script) << "wait 120\nquit\n";
  std::string error;
  ASSERT_TRUE(t.platform().LoadScript(script.string(), error)) << error;
}

// Moves the manual clock only; work that has fallen due runs when the test next calls a pass or
// Housekeeping.
void Advance(TestProgram& t, double seconds) { t.platform().GetClock().Pause(seconds); }

TEST(StartUp, TheDisplayFallsBackStepByStep) {
  struct Case {
    Platform::Refusals refused;
    int mode, row_height, centre_y, height, colours, max_rows, two_pages;
  } cases[] = {
      {{}, 9, 14, 175, 350, 16, 43, 1},
      {{.mode9 = true}, 8, 8, 100, 200, 16, 43, 1},
      {{.mode9 = true, .mode8 = true}, 2, 8, 100, 200, 2, 43, 1},
      {{.rows43 = true}, 9, 14, 175, 350, 16, 25, 1},
      {{.second_page = true}, 9, 14, 175, 350, 16, 43, 0},
  };
  // What a start-up without any refusal sounds and leaves in LastError (the shipped data may
  // lack a file or two); a refusal adds nothing to it.
  size_t usual_tones = 0;
  int usual_error = 0;
  for (const auto& c : cases) {
    TestProgram t;
    EndOnUnexpectedKeys(t);
    t.platform().SetRefusals(c.refused);
    StartUp(t.program());
    // The first case refuses nothing and must stay first in the table: its tones and LastError are
    // the baseline for the rest.
    if (&c == &cases[0]) {
      usual_tones = t.platform().ToneLog().size();
      usual_error = t->core.LastError;
    }
    auto& s = t->core;
    EXPECT_EQ(s.ScreenMode, c.mode);
    EXPECT_EQ(t->platform.Mode(), c.mode);
    EXPECT_EQ(s.RowHeight, c.row_height);
    EXPECT_EQ(s.MapCentreY, c.centre_y);
    // 200 lines against 350 give 4/7; MapScaleX likewise goes from 320 / 175 = 1.83 to 320 / 100 =
    // 3.2.
    EXPECT_DOUBLE_EQ(s.VScale, c.mode == 9 ? 1.0 : 4.0 / 7.0);
    EXPECT_DOUBLE_EQ(s.MapScaleX, 320.0 / c.centre_y);
    EXPECT_EQ(t.screen().Height(), c.height);
    EXPECT_EQ(t.screen().Colours(), c.colours);
    EXPECT_EQ(s.MaxRows, c.max_rows);
    EXPECT_EQ(s.ScreenRows, 25);
    EXPECT_EQ(s.TwoPages, c.two_pages);
    EXPECT_EQ(t.screen().PaletteEntry(6), 6);
    // A refusal is expected: no notice, no sound, nothing left in LastError.
    EXPECT_EQ(t.platform().ToneLog().size(), usual_tones) << c.mode;
    EXPECT_EQ(s.LastError, usual_error);
    // Probing must be over before the illegal call below can count as fatal.
    EXPECT_EQ(s.Probing, State::Probe::None);
    // An illegal function call after the probes is a fatal error.
    EXPECT_THROW(ReportError(t.program(), error::kIllegalFunction), FatalError);
  }
}

TEST(StartUp, SetsTheTablesAndTimersForTheLoop) {
  TestProgram t(true, {2026, 12, 22, 9, 15, 0});
  EndOnUnexpectedKeys(t);
  // A leftover count that StartUp has to reset, as the check for 0 shows.
  t->core.StationCount = 7;
  StartUp(t.program());
  auto& s = t->core;
  EXPECT_EQ(s.DestVersion, "R30");
  EXPECT_EQ(s.StationCount, 0);
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
  EXPECT_EQ(s.HookedStation, core::kNoSlot);
  EXPECT_TRUE(s.MapNeedsRedraw);
  // Day 22 and 09:15, written as day, hour and minute.
  EXPECT_EQ(s.LocalStamp, "220915");
  EXPECT_DOUBLE_EQ(s.LastKeyTime, t->platform.Seconds());
  EXPECT_EQ(s.CursorMark.width, 9);
  EXPECT_EQ(s.CursorMark.height, 7);
  EXPECT_EQ(s.WhereAmI, "");
}

TEST(StartUp, AMissingProgramDirectoryIsNotedAndNeverCrashes) {
  TestProgram t;
  EndOnUnexpectedKeys(t);
  std::filesystem::remove_all(t.dir());
  try {
    // Only ProgramExit is accepted; an exception of another type passes this catch and fails the
    // test.
    StartUp(t.program());
  } catch (const ProgramExit&) {
    // The first-run questions, or the maps' own message, may end it; it never crashes.
  }
  EXPECT_NE(RTrim(RowText(t.screen(), 1, kWhiteInk)), "");
  // The handler's notice came first, with its "EH".
  int morse = 0;
  // E is one dot and H four, which makes the five tones at 800 Hz.
  for (const auto& tone : t.platform().ToneLog()) morse += tone.hz == 800;
  EXPECT_GE(morse, 5);
}

// Ninety-five stations heard for the first time in one burst, each announced in Morse: the
// announcements queue in their order and the loop takes the burst in well under a second.
TEST(MainLoop, ABurstOfNewStationsIsTakenAtOnceWithTheirMorseQueued) {
  TestProgram t;
  auto com1 = t.FakeCom("COM1");
  t->config.TncEnabled = kOn;
  t->config.TncPort = "COM1:";
  std::string error;
  t->radio.TncDevice = t->platform.OpenSerial("COM1", 4800, error);
  ASSERT_TRUE(t->radio.TncDevice);
  // No beacon falls due during the burst.
  t->radio.NextStatusTime = t->radio.NextPositionTime = 1e9;
  // i % 10 gives the digit and i / 10 the last letter, so the calls run from Q0NA to Q4NJ without
  // a repeat; a repeated call would leave fewer than 95 stations.
  for (int i = 0; i < 95; ++i)
    com1->input += "Q" + std::to_string(i % 10) + "N" + std::string(1, char('A' + i / 10)) +
                   ">APVORN:!3858.80N/07629.40W>station\r";
  t.platform().ClearToneLog();
  double start = t->platform.Elapsed();
  // Input may have left the port and still be waiting in the receiver, so both are asked; the
  // five-second cap stops a loop that would not finish.
  while ((!com1->input.empty() || radio::TncInputPending(t.program())) &&
         t->platform.Elapsed() - start < 5)
    MainLoopPass(t.program());
  EXPECT_LT(t->platform.Elapsed() - start, 1);
  EXPECT_EQ(t->core.StationCount, 95);
  const auto& log = t.platform().ToneLog();
  int dashes = 0, dots = 0;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].hz == 800) (log[i].ticks > 1 ? dashes : dots) += 1;
    if (i > 0) {
      // Each tone starts when the one before it ends, at 18.2 ticks a second: a tone of 2 ticks
      // puts the next one 0.11 s later.
      EXPECT_NEAR(log[i].starts_s, log[i - 1].starts_s + log[i - 1].ticks / 18.2, 1e-9);
    }
  }
  EXPECT_EQ(dashes, 95);  // "N" is dash dot
  EXPECT_EQ(dots, 95);
}

TEST(MainLoop, HousekeepingRunsEveryFewSeconds) {
  TestProgram t(true, {2026, 12, 22, 10, 0, 0});
  auto& s = t->core;
  MainLoopPass(t.program());
  double first = s.NextHousekeeping;
  EXPECT_GE(first, t->platform.Seconds() - 0.1);
  EXPECT_LT(first, t->platform.Seconds() + 1);
  // A marker value: it survives while housekeeping is not due, and the refreshed stamp replaces it
  // after the six seconds.
  s.LocalStamp = "stale";
  MainLoopPass(t.program());
  EXPECT_EQ(s.LocalStamp, "stale");
  Advance(t, 6);
  MainLoopPass(t.program());
  EXPECT_EQ(s.LocalStamp, "221000");
  EXPECT_NE(s.NextHousekeeping, first);
}

TEST(Housekeeping, ShiftsTheHourlyCountsOncePerHour) {
  TestProgram t(true, {2026, 12, 22, 14, 0, 30});
  auto& s = t->core;
  NewStation(t.program(), "K4ABC");
  CountPacket(t.program(), 1);
  Housekeeping(t.program());
  EXPECT_EQ(HourlyShiftHour(t.program()), 14);
  EXPECT_EQ(Left(s.StationHourly[1], 2), " !");
  // Ten minutes on it is 14:10:30, the same hour, so nothing moves; at 15:00:30 the mark slides
  // from the second column to the third.
  Advance(t, 600);
  Housekeeping(t.program());
  EXPECT_EQ(Left(s.StationHourly[1], 2), " !");
  Advance(t, 3000);
  Housekeeping(t.program());
  EXPECT_EQ(HourlyShiftHour(t.program()), 15);
  EXPECT_EQ(Left(s.StationHourly[1], 3), "  !");
}

TEST(Housekeeping, TransmissionComesBackAfterANetMinimize) {
  TestProgram t;
  auto& s = t->core;
  s.XmtEnabled = kOff;
  s.NetMinimizedTime = t->platform.Seconds();
  s.CurStation = 10;
  // The limit lies between 405 and 411 seconds here, with CurStation at 10.
  Advance(t, 405);
  Housekeeping(t.program());
  EXPECT_EQ(s.XmtEnabled, kOff);
  Advance(t, 6);
  Housekeeping(t.program());
  EXPECT_EQ(s.XmtEnabled, kOn);
  EXPECT_EQ(s.NetMinimizedTime, 0);
}

TEST(Housekeeping, TheFadeTimeReturnsToStandardAfterTwoHours) {
  TestProgram t;
  auto& s = t->core;
  s.FadeMinutes = 0;
  // Two hours are 7200 seconds: at 7199 the setting of 0 still stands, at 7201 it becomes 120.
  s.FadeSetTime = t->platform.Seconds();
  Advance(t, 7199);
  Housekeeping(t.program());
  EXPECT_EQ(s.FadeMinutes, 0);
  Advance(t, 2);
  Housekeeping(t.program());
  EXPECT_EQ(s.FadeMinutes, 120);
  // A fade time the operator typed without a reference time stays.
  s.FadeMinutes = 60;
  Advance(t, 8000);
  Housekeeping(t.program());
  EXPECT_EQ(s.FadeMinutes, 60);
}

TEST(Housekeeping, AnAlarmStationSoundsAndIsShownOnce) {
  TestProgram t;
  auto& s = t->core;
  for (const char* call : {"A1", "A2", "A3"}) NewStation(t.program(), call);
  // Clears the log after counting, so each call reports only the tones since the last one.
  auto alarm_tones = [&] {
    int n = 0;
    for (const auto& tone : t.platform().ToneLog()) n += tone.hz == 2000;
    t.platform().ClearToneLog();
    return n;
  };
  // This first call throws away any tones left from adding the stations.
  alarm_tones();
  // A recent key keeps the idle rule from clearing the alarm under test.
  s.LastKeyTime = t->platform.Seconds();
  s.AlarmStation = 3;
  s.CurStation = 1;
  Housekeeping(t.program());
  EXPECT_EQ(alarm_tones(), 8);
  EXPECT_EQ(s.CurStation, 3);
  EXPECT_EQ(RTrim(RowText(t.screen(), 14, kWhiteInk)),
            "HOOK or hit OPS-ALARMclear to silence Alarm");
  s.CurStation = 1;
  Advance(t, 5);
  Housekeeping(t.program());
  EXPECT_EQ(alarm_tones(), 8);  // the alarm sounds on every round
  EXPECT_EQ(s.CurStation, 1);   // but the same alarm station is not brought up again
  s.AlarmStation = core::kNoSlot;
  Housekeeping(t.program());
  EXPECT_EQ(alarm_tones(), 0);
}

TEST(Housekeeping, ADelayedPacketLeavesAfterItsDelay) {
  TestProgram t;
  auto& s = t->core;
  s.DelayedPacket = ":N0CALL   :answer";
  // Each round adds 5 to the age, so six rounds reach 30 with the packet still held; the seventh
  // lets it go and resets both fields. The clock does not move here: rounds count, not seconds.
  for (int i = 0; i < 6; ++i) Housekeeping(t.program());
  EXPECT_EQ(s.DelayedAge, 30);
  EXPECT_EQ(s.DelayedPacket, ":N0CALL   :answer");
  Housekeeping(t.program());
  EXPECT_EQ(s.DelayedPacket, "");
  EXPECT_EQ(s.DelayedAge, 0);
}

TEST(Housekeeping, LongIdleTimeClearsTheAlarmAndStaleGpsSentences) {
  TestProgram t(true, {2026, 12, 22, 20, 0, 0});
  auto& s = t->core;
  s.LastKeyTime = t->platform.Seconds() - 10000;
  // Slot 0 holds a real station, which is why "no alarm" is kNoSlot and not 0.
  s.AlarmStation = 0;
  // Eight seconds since the last reception keep the GPS flag; two more make it 10 and the flag
  // drops.
  s.LastRxTime = t->platform.Seconds() - 8;
  t->devices.GpsInProgress = true;
  Housekeeping(t.program());
  EXPECT_TRUE(t->devices.GpsInProgress);
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
  EXPECT_DOUBLE_EQ(s.LastKeyTime, t->platform.Seconds());
  Advance(t, 2);
  Housekeeping(t.program());
  EXPECT_FALSE(t->devices.GpsInProgress);

  // Not on the first of the month.
  TestProgram first(true, {2026, 12, 1, 20, 0, 0});
  first->core.LastKeyTime = first->platform.Seconds() - 10000;
  first->core.AlarmStation = 0;
  Housekeeping(first.program());
  EXPECT_EQ(first->core.AlarmStation, 0);
}

TEST(MainLoop, APendingGpsFixIsPlottedAfterItsWait) {
  TestProgram t;
  auto& s = t->core;
  NewStation(t.program(), "N0CALL-9");
  NewStation(t.program(), "K4ABC");
  std::string fix = PadTo("K4ABC     @221530z3858.80N/07629.40W>090/035", 80);
  t->devices.GpsPendingRecord = fix;
  t->devices.GpsInProgress = true;
  s.GpsPendingSlot = 2;
  s.GpsPendingTime = t->platform.Seconds();
  // A fresh reception time, so that the flag falls with the plotted fix and not through the rule
  // for stale sentences.
  s.LastRxTime = t->platform.Seconds();
  Advance(t, 2.0);
  MainLoopPass(t.program());
  EXPECT_EQ(s.GpsPendingSlot, 2);
  EXPECT_TRUE(t->devices.GpsInProgress);
  // After 2.0 seconds the fix still waits; at 2.4 it is stored in slot 2 and that station becomes
  // current.
  Advance(t, 0.4);
  MainLoopPass(t.program());
  EXPECT_EQ(s.GpsPendingSlot, core::kNoSlot);
  EXPECT_EQ(s.GpsPendingTime, 0);
  EXPECT_FALSE(t->devices.GpsInProgress);
  EXPECT_EQ(s.CurStation, 2);
  EXPECT_EQ(s.Stations[2], fix);
}

// The stamps follow the system's clock: UTC for "z", the time zone (TZ) with its summer time for
// the local stamp, whatever the configuration's zone says.
TEST(ClockStamps, ZuluFromUtcAndLocalFromTheTimeZone) {
  struct Case {
    platform::DateTime utc;
    const char* tz;
    const char* local;
    const char* zulu;
  } cases[] = {
      {{2026, 12, 22, 14, 5, 0}, "UTC", "221405", "221405z"},
      {{2026, 12, 22, 14, 5, 0}, "America/New_York", "220905", "221405z"},  // winter, -5
      {{2026, 7, 4, 16, 0, 0}, "America/New_York", "041200", "041600z"},    // summer, -4
      {{2027, 1, 1, 4, 59, 0}, "America/New_York", "312359", "010459z"},    // the year turns
      {{2026, 3, 1, 1, 0, 0}, "America/New_York", "282000", "010100z"},     // the month turns
      {{2024, 3, 1, 1, 0, 0}, "America/New_York", "292000", "010100z"},     // a leap day
      {{2026, 2, 28, 23, 30, 0}, "Europe/Berlin", "010030", "282330z"},     // ahead of UTC
  };
  const char* saved = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  std::string before = saved ? saved : "";
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    // Makes the C library read the new TZ before any stamp is taken.
    tzset();
    TestProgram t(true, c.utc);
    t->config.TimeZone = 3;  // the configuration's zone no longer moves the stamps
    t->config.ClockIsZulu = kOff;
    core::ClockStamps(t.program());
    EXPECT_EQ(t->core.LocalStamp, c.local) << c.tz << " " << c.zulu;
    EXPECT_EQ(t->core.ZuluStamp, c.zulu) << c.tz << " " << c.local;
  }
  // A TZ that was unset must end unset, since an empty value is not the same thing; later tests in
  // this process share the environment.
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(ClockStamps, DaysInMonthFollowTheCalendar) {
  EXPECT_EQ(core::DaysInMonth(2, 2024), 29);
  // 2100 is divisible by 100 but not by 400, so it is no leap year; 2000 is divisible by 400 and
  // is one.
  EXPECT_EQ(core::DaysInMonth(2, 2100), 28);
  EXPECT_EQ(core::DaysInMonth(2, 2000), 29);
  EXPECT_EQ(core::DaysInMonth(4, 2026), 30);
  EXPECT_EQ(core::DaysInMonth(12, 2026), 31);
}

TEST(KeyTail, RemindsOfBulletinsAndTheMinimizedNet) {
  TestProgram t;
  auto& s = t->core;
  s.CurPage = "POS";
  s.MapNeedsRedraw = false;
  t->messaging.NewBulletin = true;
  double now = t->platform.Seconds();
  KeyHandlerTail(t.program());
  EXPECT_TRUE(s.MapNeedsRedraw);
  EXPECT_DOUBLE_EQ(s.LastKeyTime, now);
  EXPECT_EQ(RTrim(RowText(t.screen(), 13, kWhiteInk)), "NEW BULLETIN! CK B-PAGE");
  EXPECT_EQ(RTrim(RowText(t.screen(), 14, kWhiteInk)), "");
  int morse = 0;
  // Morse B is a dash and three dots, hence four tones.
  for (const auto& tone : t.platform().ToneLog()) morse += tone.hz == 800;
  EXPECT_EQ(morse, 4);  // "B"
  t.platform().ClearToneLog();
  KeyHandlerTail(t.program());  // within 10 seconds: no second reminder
  EXPECT_TRUE(t.platform().ToneLog().empty());

  t->messaging.NewBulletin = false;
  s.NetMinimizedTime = t->platform.Seconds();
  // Eleven seconds exceed the ten-second gap, so the next call may remind again; with NewBulletin
  // cleared, only the net is left to mention.
  Advance(t, 11);
  KeyHandlerTail(t.program());
  EXPECT_EQ(RTrim(RowText(t.screen(), 14, kWhiteInk)), "NET MINIMIZED!  Overide with C-X)");
}

TEST(KeyTail, ADozingScreenSaysHowToWakeIt) {
  TestProgram t;
  auto& s = t->core;
  s.CurPage = " MP";
  s.ScreenDozing = true;
  // Cleared so that the check below proves the tail set it again.
  s.MapNeedsRedraw = false;
  KeyHandlerTail(t.program());
  EXPECT_EQ(s.CurPage, "DOZ");
  EXPECT_TRUE(s.MapNeedsRedraw);
  EXPECT_EQ(RTrim(RowText(t.screen(), 2, kWhiteInk)),
            " SCREEN is DOZing... Hit SPACE-BAR for map or 'L,P,H,D,R,T' to restore");
}

bool BackupWritten(TestProgram& t, const std::string& name) {
  return t->platform.Disk().Exists("BAKS\\" + name);
}

TEST(Quit, EscapeEndsWithoutSavingAndOtherKeysGoOn) {
  TestProgram t;
  EndOnUnexpectedKeys(t);
  // A is none of the quit answers, so Quit returns and no backup is written; the ESC that follows
  // throws.
  t.Keys({"A"});
  Quit(t.program());
  EXPECT_FALSE(BackupWritten(t, "BACKUP.BK"));
  t.Keys({"ESC"});
  EXPECT_THROW(Quit(t.program()), ProgramExit);
  EXPECT_FALSE(BackupWritten(t, "BACKUP.BK"));
  EXPECT_EQ(t->core.LastError, 0);
}

TEST(Quit, XSavesTheStandardBackupAndQAsksForAName) {
  struct Case {
    // The answer to the quit prompt; after "Q" the answer to the backup's name.
    std::vector<std::string> keys;
    const char* backup;
  } cases[] = {
      {{"x"}, "BACKUP.BK"}, {{"Q", "ENTER"}, "BACKUP.BK"}, {{"q", "M", "Y", "ENTER"}, "MY.BK"}};
  for (const auto& c : cases) {
    TestProgram t;
    EndOnUnexpectedKeys(t);
    t.Keys(c.keys);
    try {
      Quit(t.program());
      // Returning from Quit means the program goes on, so reaching this line is a failure.
      ADD_FAILURE() << c.backup << " must end the program";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
    }
    EXPECT_TRUE(BackupWritten(t, c.backup)) << c.backup;
    // Lower-case answers are taken as capitals: "x" is stored in Key as "X".
    EXPECT_EQ(t->core.Key, UCase(c.keys[0]));
    // The prompt names the standard file, even in the case where the operator then picks MY.BK.
    EXPECT_EQ(RTrim(RowText(t.screen(), 1, kWhiteInk)),
              " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");
  }
}

// A backup folder that cannot be written: "X" and "Q" with a name say so and the station
// goes on, the old backup untouched; ESC still leaves without saving.
TEST(Quit, ABackupThatCannotBeWrittenKeepsTheProgramRunning) {
  // The body runs in a child process, so its exit and whatever DropFileOverride changes in the
  // process do not reach the other tests. The parent does not see checks that fail there, hence
  // the exit code: 1 if a check failed, 0 otherwise. The folder loses its write permission only
  // after the old backup is in place, and gets it back before the exit.
  EXPECT_EXIT(
      {
        vorntest::DropFileOverride();
        TestProgram t;
        EndOnUnexpectedKeys(t);
        t.WriteFile("BAKS\\BACKUP.BK", "old backup\r\n");
        std::filesystem::permissions(t.dir() / "BAKS", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        t->config.TncEnabled = kOn;
        for (const auto& keys :
             {std::vector<std::string>{"X"}, {"Q", "ENTER", "M", "Y", "ENTER"}}) {
          t.Keys(keys);
          Quit(t.program());  // returns: the program goes on
          // The notice fills the last 20 of the 80 columns, after the text that already stands on
          // the row.
          EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(60), "NOT SAVED: read-only");
          EXPECT_EQ(t->core.LastError, error::kReadOnly);
        }
        EXPECT_EQ(t.ReadFile("BAKS\\BACKUP.BK"), "old backup\r\n");
        EXPECT_FALSE(t->platform.Disk().Exists("BAKS\\MY.BK"));
        t.Keys({"ESC"});
        try {
          // Leaving by ESC writes no backup, so the read-only folder does not hold it up.
          Quit(t.program());
          ADD_FAILURE() << "ESC must end the program";
        } catch (const ProgramExit& exit) {
          EXPECT_EQ(exit.code, 0);
        }
        std::filesystem::permissions(t.dir() / "BAKS", std::filesystem::perms::owner_all);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Quit, AMissingRestoreFileIsSaidAndQuittingGoesOn) {
  TestProgram t;
  EndOnUnexpectedKeys(t);
  // The removal itself has to succeed, or the test would not show a missing file.
  ASSERT_EQ(t->platform.Disk().Remove("SYSTEM\\RESTORE.TNC"), FileStatus::Ok);
  // With the TNC on, quitting looks for the restore file.
  t->config.TncEnabled = kOn;
  t.Keys({"X"});
  EXPECT_THROW(Quit(t.program()), ProgramExit);
  EXPECT_EQ(RTrim(RowText(t.screen(), 21, kWhiteInk)), "File SYSTEM\\RESTORE.TNC not found!...");
  EXPECT_TRUE(BackupWritten(t, "BACKUP.BK"));
}

}  // namespace
}  // namespace app
