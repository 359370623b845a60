/*
 * Checks that the settings survive the trip from program state to text lines and back, that
 * damaged or missing files are reported, and that the first-run questions fill the same settings.
 * Most tests call SetDefaults, change or supply input, then call LoadConfig, SaveConfig or
 * FirstRunSetup and look at the Program's fields. The command line has to be set before
 * SetDefaults, because the file name is derived there. Keyboard answers are queued before the call
 * that asks for them. Where a written file is read again, a second TestProgram does the reading,
 * so that values left in the first cannot pass for values read.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/files.h"
#include "core/text.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace {

using vorntest::TestProgram;

// Each line gets its CR LF, the last one too. A test that needs a file cut off inside a line
// therefore appends the fragment after calling Join.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A configuration whose every line differs from the defaults, with values that reading must
// change (DigiLimit, the map offset) or drop (reserved fields, the text of line 8).
std::vector<std::string> EveryLineForm() {
  // A line is recognised by its position, so the order and the number of entries matter: there are
  // 58, as many as ConfigLines writes. Counting from 0, entry 38 goes to PathTable[1] and entry 50
  // to AltPathNames[0]. Adding or removing an entry would shift the settings after it.
  return {
      "W3XYZ-9   >121314z3859.00N/07630.00W>mobile",  // the stamp is replaced on reading
      "W3XYZ-9   121314 >121314zOn the road",
      "MAPLIST.EAS",
      "\"COM2:\",\"TNC\"",
      "3,1",
      "-1,\"9600\",\"ECHO\"",
      "39.25,-76.5,16",
      " 600 , Maximum seconds between packets",
      " VIA WIDE2-2",
      "\"junk\",-1",
      "-1,\"COM1:\"",
      "99,-2,\"2400\"",
      "-5,127,-1",
      "77,-1",
      "-1,55",
      "1,2",
      "30,180",
      "3,4",
      "5,6,7,8,9",
      "-8,-1,0",
      "-1,12",
      "2,12,-1",
      "-1,-1",
      "300,10.5,1200",
      "95,-10,80,50,-1,1000",
      "\"WIDE\",43,\"x\"",
      "-1,-1,3,-1",
      "1,120,\"D:\\\"",
      "2500,-1500",
      "\"M\",4,0,-1,-1,-1",
      "2,64",
      "xx\\Name:  Tester\\",
      "BLNA,BLNB",
      "ALL, CQ, QST, ARES",
      "-1,5,40",
      "1,7,14,1,9,9,9",
      "Avail1 with other text",
      "Avail2",
      "AB VIA ONE,TWO",
      "*",
      "*",
      "*",
      "*",
      "NO VIA NONE",
      "RW VIA RELAY,WIDE",
      "T3 VIA TRACE3-3",
      "TR VIA TRACE,TRACE,TRACE",
      "W1 VIA WIDE",
      "W3 VIA WIDE3-3",
      "WW VIA WIDE,WIDE",
      "\"W2, the long way\",25",
      "\"\",0",
      "\"\",0",
      "\"W4\",10",
      "38,77,64",
      "0,0,0",
      "40.5,-3.25,128",
      "0,0,0",
  };
}

// Gives each test a new program with its own settings, screen and disk, so no test sees what
// another one loaded.
class ConfigFile : public ::testing::Test {
 protected:
  // Must stay declared before p, which is initialised from it.
  TestProgram t;
  Program& p = t.program();
};

TEST_F(ConfigFile, DefaultsWrittenAndReadGiveTheSameSettings) {
  config::SetDefaults(p);
  auto written = config::ConfigLines(p);
  // An ASSERT, because the checks below index into the list and would run past its end if lines
  // were missing.
  ASSERT_EQ(written.size(), 58u);
  EXPECT_EQ(written[2], "MAPLIST.USA");
  EXPECT_EQ(written[7], " 1800 , Maximum seconds between packets");
  EXPECT_EQ(written[8], " VIA WIDE");
  EXPECT_EQ(written[24], "999,-99,99,99,0,1024");
  EXPECT_EQ(written[34], "0,0,27");
  EXPECT_EQ(written[38], "*");
  EXPECT_EQ(written[43], "NO VIA NONE");

  TestProgram other;
  config::SetDefaults(other.program());
  // Disturb everything first, so that a field the reader skips would show.
  other->config.MaxInterval = 1, other->config.DigiPath = "x", other->config.LabelMode = 0;
  // The lines are handed over directly, without a file, so a failure here lies in the writing or
  // parsing of lines and not in the disk code.
  ASSERT_TRUE(config::ReadConfigLines(other.program(), written));
  // Writing the second program's settings out again also compares fields that have no check of
  // their own below, such as the disturbed LabelMode.
  EXPECT_EQ(config::ConfigLines(other.program()), written);
  EXPECT_EQ(other->config.MaxInterval, 1800);
  EXPECT_EQ(other->config.DigiPath, " VIA WIDE");
  // The table holds its entries padded to 64 characters while the file has them without the
  // padding, so reading has to restore the width.
  EXPECT_EQ(other->config.PathTable[7], core::PadTo("RW VIA RELAY,WIDE", 64));
}

TEST_F(ConfigFile, EveryLineFormIsReadAsItIsWritten) {
  config::SetDefaults(p);
  t.WriteFile("CFIGQEL.VOR", Join(EveryLineForm()));
  ASSERT_TRUE(config::LoadConfig(p));
  // A complete file must not leave an error behind; a file that ends too early leaves 62, as the
  // damaged-file test shows.
  EXPECT_EQ(p.core.LastError, 0);
  const auto& c = p.config;
  EXPECT_EQ(p.maps.MapListSuffix, "EAS");
  EXPECT_EQ(p.config.TncPort, "COM2:");
  EXPECT_EQ(p.config.TncType, 3);
  EXPECT_EQ(p.config.TncBaud, "9600");
  EXPECT_FLOAT_EQ(p.maps.ViewLat, 39.25f);
  EXPECT_FLOAT_EQ(p.maps.ViewLon, -76.5f);
  // The number ends at the comma: from " 600 , Maximum seconds between packets" only 600 is taken,
  // and the words after it are a remark for the reader of the file.
  EXPECT_EQ(c.MaxInterval, 600);
  EXPECT_EQ(p.config.DigiPath, " VIA WIDE2-2");
  EXPECT_EQ(c.HfMode, -1);
  EXPECT_EQ(p.radio.GpsOnPort2, -1);
  EXPECT_EQ(p.config.Port2Name, "COM1:");
  EXPECT_EQ(p.config.HspGps, -2);
  EXPECT_EQ(c.RainUnits, 127);
  EXPECT_EQ(c.DfMode, -1);
  EXPECT_EQ(c.StreetsMode, -1);
  EXPECT_EQ(c.GpsRate, 180);
  EXPECT_EQ(c.TimeZone, -8);
  EXPECT_EQ(c.ClockIsZulu, -1);
  EXPECT_EQ(p.core.OtherFilter, 0);
  EXPECT_EQ(c.QuietBeeps, -1);
  EXPECT_EQ(c.CwSpeed, 12);
  EXPECT_EQ(c.LogToDisk, -1);
  EXPECT_FLOAT_EQ(c.MagVariation, 10.5f);
  // Entry 24 is "95,-10,80,50,-1,1000". The first four numbers are limits 0 to 3, the fifth is the
  // unit switch MetricUnits, and the sixth is limit 4, so position and index part after the fourth
  // field.
  EXPECT_EQ(c.WxAlarmLimits[3], 50);
  EXPECT_EQ(p.maps.MetricUnits, -1);
  EXPECT_EQ(c.WxAlarmLimits[4], 1000);
  EXPECT_EQ(p.config.VhfAlias, "WIDE");
  EXPECT_EQ(c.PreferredRows, 43);
  EXPECT_EQ(p.config.LabelMode, 3);
  // A backslash before the closing quote is plain text in the file, not an escape, so "D:\" is
  // read as three characters.
  EXPECT_EQ(c.NetPath, "D:\\");
  EXPECT_EQ(c.NetUpdatePeriod, 120);
  EXPECT_EQ(p.maps.MapOffsetUp, 0) << "an offset beyond 2000 yards is dropped";
  // The two offsets of a line are judged one by one: 2500 was dropped to 0, yet -1500 from the
  // same line is kept.
  EXPECT_EQ(p.maps.MapOffsetLeft, -1500);
  EXPECT_EQ(c.NetRole, "M");
  EXPECT_EQ(p.config.DeadReckoning, 0);
  EXPECT_EQ(p.core.GateFilter, -1);
  EXPECT_EQ(c.PrintOptions, 64);
  EXPECT_EQ(c.BulletinGroups, "BLNA,BLNB");
  // This line is taken whole. Splitting it at commas, as the numeric lines are, would leave just
  // "ALL".
  EXPECT_EQ(c.MsgGroups, "ALL, CQ, QST, ARES");
  EXPECT_EQ(p.config.SpecialMode, -1);
  // Entry 34 is "-1,5,40", so the file does hold another limit, 40; the 27 is the default that
  // SetDefaults put there.
  EXPECT_EQ(p.core.DigiLimit, 27) << "the stored limit is not read back";
  EXPECT_EQ(p.maps.LabelColour, 7);
  EXPECT_EQ(c.BackgroundColour, 1);
  EXPECT_EQ(c.PathTable[1], core::PadTo("AB VIA ONE,TWO", 64));
  // The name is quoted in the file, so the comma inside it does not end the field and 25 is still
  // found as the percentage.
  EXPECT_EQ(c.AltPathNames[0], "W2, the long way");
  EXPECT_EQ(c.AltPathPercent[3], 10);
  EXPECT_FLOAT_EQ(p.maps.SavedViews[3].Range, 64);
  EXPECT_FLOAT_EQ(p.maps.SavedViews[7].Lon, -3.25f);
  // The own record: its stamp becomes the time of loading, its call and position are taken.
  EXPECT_EQ(core::Mid(p.core.Stations[0], 11, 8), "@" + p.core.ZuluStamp);
  // The call takes the first nine characters, padded with blanks. The tenth is a blank, and the
  // eight from position 11 are the type character and the stamp, here ">121314z", which loading
  // replaced.
  EXPECT_EQ(core::Left(p.core.Stations[0], 9), "W3XYZ-9  ");
  EXPECT_EQ(c.OwnCall, "W3XYZ-9  ");
  // The position in the record is degrees and minutes: 3859.00N is 38 + 59/60 = 38.98333, and
  // 07630.00W is 76 + 30/60 = 76.5. West counts as positive.
  EXPECT_NEAR(c.OwnLat, 38.98333, 1e-4);
  EXPECT_NEAR(c.OwnLon, 76.5, 1e-4);
  // Unlike the own station record, the heard record keeps the stamps that were in the file.
  EXPECT_EQ(core::RTrim(p.core.Heard[0]), "W3XYZ-9   121314 >121314zOn the road");
}

TEST_F(ConfigFile, CommandLineChoosesTheFileAndTheBackupReload) {
  // The first switch decides alone: "/GPS /N" picks the GPS file and leaves the reload on, while
  // "/N /GPS" turns the reload off and keeps the VOR file. Case does not matter, and an extension
  // longer than three characters is cut, so "/WXYZ" gives WXY.
  struct Case {
    const char* command_line;
    const char* name;
    int no_reload;
  } cases[] = {
      {"", "\\CFIGQEL.VOR", 0},        {"/GPS", "\\CFIGQEL.GPS", 0},
      {"/gps", "\\CFIGQEL.GPS", 0},    {"/N", "\\CFIGQEL.VOR", -1},
      {"/n", "\\CFIGQEL.VOR", -1},     {"/HF", "\\CFIGQEL.HF", 0},
      {"/GPS /N", "\\CFIGQEL.GPS", 0}, {"/N /GPS", "\\CFIGQEL.VOR", -1},
      {"/WXYZ", "\\CFIGQEL.WXY", 0},
  };
  for (const auto& c : cases) {
    TestProgram run;
    // Has to come before SetDefaults, which reads the command line to build ConfigName and
    // NoReload.
    run.platform().SetCommandLine(c.command_line);
    config::SetDefaults(run.program());
    EXPECT_EQ(run->config.ConfigName, c.name) << c.command_line;
    EXPECT_EQ(run->config.NoReload, c.no_reload) << c.command_line;
  }
}

TEST_F(ConfigFile, SavingAsHfWritesThePaddedNameAndItReadsBack) {
  config::SetDefaults(p);
  // Record 0 is the own station; its first nine characters come back as OwnCall when the file is
  // loaded further down.
  p.core.Stations[0] = core::PadTo("N0CALL    @010000z3858.80N/07629.40W-", 80);
  p.maps.ViewLat = 38.98, p.maps.ViewLon = 76.49, p.maps.ViewRange = 32;
  // The answer waits in the keyboard queue until SaveConfig asks for the file type. It is lower
  // case on purpose: the name comes out in capitals.
  t.Type("/hf\r");
  config::SaveConfig(p);
  // A two-letter type is padded to three characters in ConfigName, hence the trailing blank. The
  // file on disk is found without it.
  EXPECT_EQ(p.config.ConfigName, "\\CFIGQEL.HF ");
  EXPECT_EQ(p.core.LastError, 0);
  EXPECT_TRUE(p.platform.Disk().Exists("CFIGQEL.HF"));
  // Saving also stores the current view as saved view 0.
  EXPECT_FLOAT_EQ(p.maps.SavedViews[0].Range, 32);

  TestProgram next;
  next.platform().SetCommandLine("/HF");
  config::SetDefaults(next.program());
  // The second program has its own disk, so the file has to be carried over before it can be
  // loaded.
  next.WriteFile("CFIGQEL.HF", t.ReadFile("CFIGQEL.HF"));
  ASSERT_TRUE(config::LoadConfig(next.program()));
  EXPECT_FLOAT_EQ(next->maps.ViewLat, 38.98f);
  EXPECT_EQ(next->config.OwnCall, "N0CALL   ");

  // ConfigName still ends in HF from the first save, so this also shows that an empty answer does
  // not simply keep the current name.
  t.Type("\r");
  config::SaveConfig(p);
  EXPECT_EQ(p.config.ConfigName, "\\CFIGQEL.VOR") << "an empty answer means VOR";
}

TEST_F(ConfigFile, MissingFileIsTheFirstRun) {
  t.platform().SetCommandLine("/ABC");
  config::SetDefaults(p);
  // False is reserved for a file that is not there; a damaged one still returns true.
  EXPECT_FALSE(config::LoadConfig(p));
  EXPECT_TRUE(p.config.ConfigMissing);
  EXPECT_EQ(p.core.LastError, 53);
  // Mid counts from 1, so the notice starts in column 56. It is 21 characters long: 12 for the
  // name and 9 for "-NotFound".
  EXPECT_EQ(core::Mid(t.RowText(1), 56, 21), "\\CFIGQEL.ABC-NotFound");
}

TEST_F(ConfigFile, DamagedFilesKeepWhatWasReadAndReportIt) {
  auto good = EveryLineForm();
  std::string overlong(100000, 'A');
  struct Case {
    const char* what;
    std::string text;
    std::string map_list;  // line 3 read? ("*": not checked)
    int tnc_type;          // line 5 read?
    double max_interval;   // line 8 read?
  } cases[] = {
      {"truncated after line 4", Join({good.begin(), good.begin() + 4}), "EAS", 0, 1800},
      {"cut in the middle of line 6", Join({good.begin(), good.begin() + 5}) + "-1,\"96", "EAS", 3,
       1800},
      {"text where a number belongs", Join({good[0], good[1], good[2], good[3], "A,B", good[5]}),
       "EAS", 0, 1800},
      {"too few fields", Join({good[0], good[1], good[2], good[3], "3", good[5]}), "EAS", 0, 1800},
      {"binary", std::string("\x01\x02\xff\x00\x7f,,,\"\r\n\x1b[2J", 14), "USA", 0, 1800},
      {"an over-long line", Join({good[0], good[1], overlong}), "*", 0, 1800},
      {"an empty file", "", "USA", 0, 1800},
  };
  for (const auto& c : cases) {
    TestProgram run;
    config::SetDefaults(run.program());
    run.WriteFile("CFIGQEL.VOR", c.text);
    EXPECT_TRUE(config::LoadConfig(run.program())) << c.what;
    EXPECT_EQ(run->core.LastError, 62) << c.what;
    if (c.map_list != "*") {
      EXPECT_EQ(run->maps.MapListSuffix, c.map_list) << c.what;
    }
    // The over-long case skips the exact comparison above, but its 100000 characters must still
    // not reach the setting at full length.
    EXPECT_LE(run->maps.MapListSuffix.size(), 255u) << c.what;
    EXPECT_EQ(run->config.TncType, c.tnc_type) << c.what;
    EXPECT_EQ(run->config.MaxInterval, c.max_interval) << c.what;
    // The own record keeps its fixed width of 80 even when the first line is missing or binary,
    // since other code cuts it by position.
    EXPECT_EQ(run->core.Stations[0].size(), 80u) << c.what;
  }
}

// Adds the keyboard dialogue to the fixture: defaults first, then the whole list of answers, then
// the setup that uses them up.
class FirstRun : public ConfigFile {
 protected:
  void Run(const std::string& answers) {
    config::SetDefaults(p);
    t.Type(answers);
    config::FirstRunSetup(p);
    EXPECT_TRUE(p.platform.ScriptDone());
    // An empty key means that the queue is used up. A key left over would show that a question was
    // skipped and that later answers went to the wrong ones.
    EXPECT_EQ(p.platform.ReadKey(), "") << "every answer was asked for";
  }
};

TEST_F(FirstRun, EveryQuestionOfAStationWithAKantronicsAndAWeatherStation) {
  Run("w3abc-7\r"  // callsign
      "2\r"        // TNC port
      "9600\r"     // baud
      "H\r"        // band
      "K\r"        // TNC type
      "K\r"        // dual band KAM
      "Z\r"        // PC clock in UTC
      "-8\r"       // time zone
      "1\r"        // other port
      "W\r"        // weather station
      ".2\r"       // rain gauge
      "D\r"        // Davis
      "Y\r"        // with barometer
      "45\r");     // object uplink rate
  const auto& c = p.config;
  EXPECT_EQ(c.OwnCall, "W3ABC-7  ");
  EXPECT_EQ(p.config.TncEnabled, -1);
  EXPECT_EQ(p.config.TncPort, "COM2:");
  EXPECT_EQ(p.config.TncBaud, "9600");
  EXPECT_EQ(c.HfMode, -1);
  // The HF band answer leaves the digipeater path empty; on the default band it is " VIA WIDE".
  EXPECT_EQ(p.config.DigiPath, "");
  EXPECT_EQ(p.config.TncType, 3);
  EXPECT_EQ(p.config.DualPort, 1);
  EXPECT_EQ(c.ClockIsZulu, -1);
  EXPECT_EQ(c.TimeZone, -8);
  EXPECT_EQ(p.config.Port2Name, "COM1:");
  EXPECT_EQ(p.config.WxOnPort2, -4);
  EXPECT_EQ(p.config.Port2Baud, "2400");
  EXPECT_EQ(c.RainUnits, 127);
  EXPECT_EQ(c.GpsPeriod, 45);
  EXPECT_EQ(c.Port1Device, "TNC");
  EXPECT_EQ(p.core.CurPage, " MP");
  EXPECT_EQ(core::RTrim(p.core.Stations[0]),
            "W3ABC-7   @" + p.core.ZuluStamp + "0000.00N/00000.00W/NewUser");
  EXPECT_EQ(core::RTrim(p.core.Heard[0]),
            "W3ABC-7   " + p.core.LocalStamp + " >" + p.core.ZuluStamp + "NONE");
  // No position is known yet: the record above holds zeros, the view is centred on 0 and its range
  // is 8192.
  EXPECT_EQ(p.maps.ViewLat, 0);
  EXPECT_EQ(p.maps.ViewRange, 8192);
  EXPECT_TRUE(p.maps.QthHintPending);
  EXPECT_FALSE(c.ConfigMissing);
  EXPECT_EQ(core::Left(c.OperatorInfo, 10), "xx\\Name:  ");
  EXPECT_TRUE(p.platform.ToneLog().empty()) << "no conflict, no COM3/4";
}

TEST_F(FirstRun, DefaultsAnAmbiguousCallAndAnEmptyTimeZone) {
  // A two-letter call is not accepted and becomes NOCALL. Each further return is an empty answer,
  // which takes the default of its question.
  Run("ab\r\r\r\r\r\r\r\r\r");
  const auto& c = p.config;
  EXPECT_EQ(c.OwnCall, "NOCALL   ");
  EXPECT_EQ(p.config.TncPort, "COM1:");
  EXPECT_EQ(p.config.TncBaud, "4800");
  EXPECT_EQ(p.config.TncType, 0);
  EXPECT_EQ(p.config.DualPort, 0);
  EXPECT_EQ(p.config.DigiPath, " VIA WIDE");
  EXPECT_EQ(c.ClockIsZulu, -1) << "the tests' system clock keeps UTC";
  EXPECT_EQ(c.TimeZone, 0) << "an empty time-zone answer takes the system's zone";
  EXPECT_EQ(p.config.Port2Name, "NONE");
}

TEST_F(FirstRun, AKissModemIsATncType) {
  // The whole word has to be looked at: a single K at this question gives type 3, but KISS gives
  // 5.
  Run("N0CALL\r1\r\r\rKISS\r\r\r\r\r");
  EXPECT_EQ(p.config.TncType, 5);
  EXPECT_EQ(radio::KindName(p.config.TncType), "KISS");
}

TEST_F(FirstRun, EnterTakesTheSystemsZoneAndTheAnswersAreKept) {
  // The environment belongs to the whole process, and the C library only takes up the new zone at
  // tzset. UTC is put back straight after the run, because other tests expect a system clock in
  // UTC.
  setenv("TZ", "America/New_York", 1);
  tzset();
  // The date matters: in December New York is five hours behind UTC, in summer it would be four
  // and the expected -5 would not hold.
  static_cast<platform::ManualClock&>(t.platform().GetClock()).Set({2026, 12, 22, 15, 0, 0});
  Run("N0CALL\r\r\r\r\r\r\r\r\r");
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(p.config.TimeZone, -5);
  EXPECT_EQ(p.config.ClockIsZulu, 0);

  TestProgram again;
  // SetDefaults is not called here, so the file name has to be copied over for LoadConfig to find
  // the file.
  again->config.ConfigName = p.config.ConfigName;
  again.WriteFile(p.config.ConfigName, t.ReadFile(p.config.ConfigName));
  EXPECT_TRUE(config::LoadConfig(again.program())) << "the first run wrote its answers";
  EXPECT_EQ(again->config.TimeZone, -5);
  EXPECT_EQ(again->config.OwnCall, "N0CALL   ");
}

TEST_F(FirstRun, NoTncSwitchesTransmissionOffAndAGpsAsksItsBaudRate) {
  // After N for the TNC port, the baud, band and TNC type questions are left out, so L already
  // answers the clock question. The two empty answers at the end are the GPS baud rate and the
  // uplink rate.
  Run("N0CALL\rN\rL\r-5\r3\rG\r\r\r");
  const auto& c = p.config;
  EXPECT_EQ(p.config.TncEnabled, 0);
  EXPECT_EQ(p.config.TncPort, "NONE");
  EXPECT_EQ(p.core.XmtEnabled, 0);
  EXPECT_EQ(c.TimeZone, -5);
  EXPECT_EQ(p.radio.GpsOnPort2, -1);
  EXPECT_EQ(c.GpsRate, 180);
  EXPECT_EQ(p.config.Port2Baud, "4800");
  EXPECT_EQ(c.GpsPeriod, 60) << "the uplink rate kept its default";
  // COM3 is above 2: the warning and its sound.
  EXPECT_EQ(core::RTrim(t.RowText(p.core.ScreenRows - 3)),
            "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!");
  EXPECT_FALSE(p.platform.ToneLog().empty());
}

TEST_F(FirstRun, PortsSharingAnInterruptAreAConflict) {
  // Ports 1 and 3 share an interrupt, as do 2 and 4, so two odd or two even numbers conflict. The
  // warning depends only on a number above 2: 1 with 1 conflicts without it, and 1 with 4 is
  // warned about without a conflict.
  struct Case {
    const char* tnc;
    const char* other;
    bool conflict;
    bool warning;
  } cases[] = {
      {"1", "1", true, false},  {"1", "3", true, true},  {"2", "4", true, true},
      {"3", "1", true, true},   {"4", "2", true, true},  {"1", "2", false, false},
      {"2", "1", false, false}, {"1", "4", false, true},
  };
  for (const auto& c : cases) {
    TestProgram run;
    Program& q = run.program();
    config::SetDefaults(q);
    std::string answers = std::string("N0CALL\r") + c.tnc + "\r\r\r\r\r\r\r" + c.other + "\r";
    // After a conflict the device and rate questions are not asked; answers typed for them would
    // stay in the queue and fail the check for an empty key.
    if (!c.conflict) answers += "X\r\r";  // no device, then the uplink rate
    run.Type(answers);
    config::FirstRunSetup(q);
    EXPECT_EQ(q.platform.ReadKey(), "") << c.tnc << c.other;
    std::string prompt = run.RowText(q.core.ScreenRows - 2, vorntest::kFramed);
    EXPECT_EQ(prompt.find("*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!") != std::string::npos,
              c.conflict)
        << c.tnc << c.other;
    // Comparing with 0 asks that the row begins with the warning, not just that it contains it.
    EXPECT_EQ(run.RowText(q.core.ScreenRows - 3).find("WARNING!") == 0, c.warning)
        << c.tnc << c.other;
    EXPECT_EQ(!q.platform.ToneLog().empty(), c.conflict || c.warning) << c.tnc << c.other;
    // Holds for every case: a conflict drops the second device, and without one the answer X
    // chooses none.
    EXPECT_EQ(q.config.WxOnPort2, 0);
    EXPECT_EQ(q.radio.GpsOnPort2, 0);
  }
}

}  // namespace
