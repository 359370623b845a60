/*
 * Plays key sequences into the setup, controls, print and callsign menus and checks which settings
 * they changed. Keys are queued first and the menu is then called, so each call runs from its
 * first key to its return. One program lives through a whole test, and many table rows build on
 * what earlier rows left behind, so their order is part of the test. SetupMenu also returns a word
 * for its caller, such as "SAVE" or "DoPos", or an empty string when nothing more is to be done.
 * The settings line is checked both as text and as it stands on the screen.
 */
#include "config/setup_menus.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/files.h"
#include "core/text.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace {

using vorntest::TestProgram;

class SetupMenusTest : public ::testing::Test {
 protected:
  // Fixed stamps keep results independent of the real time; the local one, day 25 at 07:30,
  // reappears in the name of the capture file.
  void SetUp() override {
    tp->core.ZuluStamp = "251230z";
    tp->core.LocalStamp = "250730";
    tp->core.Stations[0] = core::PadTo("N0CALL    @251230z3858.80N/07629.40W-", 80);
    tp->config.TncBaud = "4800";
  }
  // Returns what the menu asks of its caller; an empty string means that the key was dealt with
  // inside the menu.
  std::string Setup(const std::vector<std::string>& keys) {
    tp.Keys(keys);
    return config::SetupMenu(tp.program());
  }
  void Controls(const std::vector<std::string>& keys) {
    tp.Keys(keys);
    config::ControlsMenu(tp.program());
  }
  // The settings line stands two rows above the number in ScreenRows, so it is found again after a
  // change of screen size.
  std::string SettingsRow() { return tp.RowText(tp->core.ScreenRows - 2, {.frame_colour = 12}); }
  TestProgram tp;
};

// Each menu key on its setting: the keys, then what they must have changed.
TEST_F(SetupMenusTest, EveryKeyActsOnItsSetting) {
  auto& c = tp->config;
  auto& s = tp->core;
  struct Case {
    std::vector<std::string> keys;
    std::function<bool()> changed;
  };
  // Rows depend on those before them. "G M M" gives 99 and then 0 because it is pressed twice, and
  // "G M S" can show that it switches the GPS on again because "G O" switched it off. The typed
  // -11.7 becomes -11: the fraction is cut off, not rounded down to -12.
  const std::vector<Case> setup = {
      {{"D", "D"}, [&] { return c.DfMode == 55; }},
      {{"D", "M", "-", "1", "1", ".", "7", "ENTER"}, [&] { return c.MagVariation == -11; }},
      {{"G", "O"}, [&] { return tp->devices.GpsOff == -1; }},
      {{"G", "T"}, [&] { return tp->devices.GpsTimeSync == -1; }},
      {{"G", "M", "G"}, [&] { return c.GpsSentence == 7; }},
      {{"G", "M", "R"}, [&] { return c.GpsSentence == -7; }},
      {{"G", "M", "B"}, [&] { return c.GpsSentence == 0; }},
      {{"G", "M", "K"}, [&] { return c.StreetsMode == -1; }},
      {{"G", "M", "M"}, [&] { return c.GpsPortMode == 99; }},
      {{"G", "M", "M"}, [&] { return c.GpsPortMode == 0; }},
      {{"G", "M", "S"},
       [&] { return c.GpsPortMode == -1 && c.GpsRate == 180 && tp->devices.GpsOff == 0; }},
      {{"G", "M", "H"}, [&] { return c.HspGps == -1 && c.GpsPortMode == -1; }},
      {{"M", "Z"}, [&] { return c.NetMode == -1; }},
      {{"M", "M"}, [&] { return c.NetMode == -1; }},  // a VivAro net stays one
      {{"M", "Z"}, [&] { return c.NetMode == 0; }},
      {{"M", "M"}, [&] { return c.NetMode == 1; }},
      {{"M", "M"}, [&] { return c.NetMode == 0; }},
      {{"M", "S"}, [&] { return c.SpecialMode == -1 && s.OtherFilter == -1; }},
      {{"O", "A", "1", "2", "0", "ENTER"}, [&] { return c.GroundLevel == 120; }},
      {{"O", "A", "x", "ENTER"}, [&] { return c.GroundLevel == 0; }},  // not a number: 0
      {{"O", "B"}, [&] { return c.QuietBeeps == -1; }},
      {{"O", "D"}, [&] { return tp->stations.DailySave == -1; }},
      {{"O", "L"}, [&] { return c.OperatorLock == -1; }},
      {{"O", "R", "9", "0", "ENTER"}, [&] { return c.RedrawOn == -1 && c.RedrawPeriod == 90; }},
      {{"O", "R"}, [&] { return c.RedrawOn == 0 && c.RedrawPeriod == 90; }},
      {{"O", "Z", "-", "8", "ENTER"}, [&] { return c.TimeZone == -8; }},
      {{"O", "Z", "ENTER"}, [&] { return c.TimeZone == -8; }},  // empty keeps it
      {{"P", "1", "2", "0", "ENTER"}, [&] { return c.GpsPeriod == 120; }},
  };
  for (const auto& k : setup) {
    // Checked for every row, so none of these keys may ask the caller to save or redraw.
    EXPECT_EQ(Setup(k.keys), "");
    EXPECT_TRUE(k.changed()) << "SETUP " << testing::PrintToString(k.keys);
  }
  EXPECT_EQ(Setup({"S"}), "SAVE");

  // Continues with the state the setup table left: "F O" can switch OtherFilter to 0 because "M S"
  // had set it to -1. A fade time of 60 leaves FadeSetTime negative, while 0 sets it to zero or
  // more.
  const std::vector<Case> controls = {
      {{"D"}, [&] { return c.DeadReckoning == 0; }},
      {{"L"}, [&] { return c.LogToDisk == -1; }},
      {{"M"}, [&] { return tp->maps.MetricUnits == -1; }},
      {{"U"}, [&] { return c.ObjectsUp == 0; }},
      {{"X"}, [&] { return s.XmtEnabled == 0; }},
      {{"B", "2"}, [&] { return c.TwoPortMode == -1; }},
      {{"B", "V"}, [&] { return c.HfMode == 0 && c.DigiPath == " VIA WIDE"; }},
      {{"F", "H"}, [&] { return s.GateFilter == -1; }},
      {{"F", "J"}, [&] { return s.JunkFilter == -1; }},
      {{"F", "O"}, [&] { return s.OtherFilter == 0; }},
      {{"F", "P"}, [&] { return c.FinePosFilter == -1; }},
      {{"F", "F", "6", "0", "ENTER"}, [&] { return s.FadeMinutes == 60 && s.FadeSetTime < 0; }},
      {{"F", "F", "0", "ENTER"}, [&] { return s.FadeMinutes == 0 && s.FadeSetTime >= 0; }},
      {{"F", "L", "8", "ENTER"}, [&] { return s.DigiLimit == 8 && s.CurPage == "POD"; }},
  };
  for (const auto& k : controls) {
    Controls(k.keys);
    EXPECT_TRUE(k.changed()) << "CONTROLS " << testing::PrintToString(k.keys);
  }
}

TEST_F(SetupMenusTest, DfKeysOnlyClearOnTheSecondPress) {
  auto& c = tp->config;
  Setup({"D", "D"});
  Setup({"D", "D"});
  EXPECT_EQ(c.DfMode, 0);
  // Sets 55 again, so that the J that follows meets a mode it did not set itself. That J only
  // clears it to 0, and it takes another J to reach 66.
  Setup({"D", "D"});
  Setup({"D", "J"});
  EXPECT_EQ(c.DfMode, 0);
  Setup({"D", "J"});
  EXPECT_EQ(c.DfMode, 66);
  EXPECT_EQ(SettingsRow().substr(0, 5), " DFj ");
}

TEST_F(SetupMenusTest, EspPollsThroughTheTncAndSaysSo) {
  auto& c = tp->config;
  // Starts with the GPS switched off, so the 0 checked below must come from the E key.
  tp->devices.GpsOff = -1;
  Setup({"G", "M", "E"});
  EXPECT_EQ(c.HspGps, -2);
  EXPECT_EQ(c.GpsPortMode, -1);
  EXPECT_EQ(c.GpsRate, 180);
  EXPECT_EQ(tp->devices.GpsOff, 0);
  // The line opens with a field of five characters, so this one starts at offset 5.
  EXPECT_EQ(SettingsRow().substr(5, 6), "| esp ");
}

TEST_F(SetupMenusTest, HfEmptiesARelayPathAndSetsUpTheTncAgain) {
  auto& c = tp->config;
  // The fake port has to exist before OpenPorts, which connects the program to it.
  auto com1 = tp.FakeCom("COM1");
  c.TncEnabled = -1, c.TncPort = "COM1:";
  radio::OpenPorts(tp.program());
  // Drops what opening the port wrote, so that later output can only come from the menu.
  com1->written.clear();
  c.DigiPath = " VIA RELAY,WIDE";
  Controls({"B", "H"});
  EXPECT_EQ(c.HfMode, -1);
  // RELAY anywhere in the path is enough to empty it: the WIDE after it goes as well.
  EXPECT_EQ(c.DigiPath, "");
  EXPECT_NE(com1->written, "");  // the TNC was initialised again
  // Back on VHF an empty path becomes RELAY.
  Controls({"B", "V"});
  EXPECT_EQ(c.HfMode, 0);
  EXPECT_EQ(c.DigiPath, " VIA RELAY");
  // A path without RELAY stays, and nothing is sent to a TAPR TNC on one port.
  c.DigiPath = " VIA WIDE2-2";
  com1->written.clear();
  Controls({"B", "H"});
  EXPECT_EQ(c.DigiPath, " VIA WIDE2-2");
  EXPECT_EQ(com1->written, "");
}

TEST_F(SetupMenusTest, PrintBitsToggle) {
  auto& c = tp->config;
  // Each option is one bit, and the expected numbers are sums: "B P" is 64 + 1 and "S T O" is 16 +
  // 8 + 4. A sets 23 = 16 + 4 + 2 + 1 in one go, N clears everything, and M pressed twice is back
  // at 0.
  struct Case {
    std::vector<std::string> keys;
    int options;
  } cases[] = {
      {{"M"}, 2},  {{"M", "M"}, 0}, {{"B", "P"}, 65},      {{"W"}, 32},
      {{"A"}, 23}, {{"A", "N"}, 0}, {{"S", "T", "O"}, 28}, {{"X"}, 0},
  };
  for (const auto& k : cases) {
    c.PrintOptions = 0;
    // Each call of PrintMenu handles one key, so a sequence needs a call per key, with the options
    // kept in between.
    for (const auto& key : k.keys) {
      tp.Keys({key});
      config::PrintMenu(tp.program());
    }
    EXPECT_EQ(c.PrintOptions, k.options) << testing::PrintToString(k.keys);
  }
}

TEST_F(SetupMenusTest, CallsignFormats) {
  auto& c = tp->config;
  // The rows share one program. N turns the labels off and C turns them on again; Q comes last and
  // leaves both values as T set them.
  struct Case {
    const char* key;
    int mode;
    int labels;
  } cases[] = {{"N", 9, 0},  {"C", 0, -1}, {"W", 1, -1}, {"S", 3, -1},
               {"B", 8, -1}, {"T", 9, -1}, {"Q", 9, -1}};
  for (const auto& k : cases) {
    tp.Keys({k.key});
    config::CallsignFormatsMenu(tp.program());
    EXPECT_EQ(c.LabelMode, k.mode) << k.key;
    EXPECT_EQ(c.CallLabels, k.labels) << k.key;
  }
}

TEST_F(SetupMenusTest, SettingsLineFields) {
  auto& c = tp->config;
  EXPECT_EQ(config::SettingsLineText(tp.program()),
            "     | TNC | 4800   0| 20 |   |filtrs| 60/540|BEEP|MYA RELAY"
            "|0 |0 |0       |USA ");
  c.TncType = -1;
  c.GroundLevel = 250;
  c.GpsSentence = -7, c.HspGps = -1;
  // The entry shows as W25, two characters longer than the 0 it replaces. The blanks before USA
  // shrink from seven to five, so the map name stays in its column.
  c.AltPathNames[1] = "W2", c.AltPathPercent[1] = 25;
  c.QuietBeeps = -1;
  EXPECT_EQ(config::SettingsLineText(tp.program()),
            "     | hsp | AGL= 250| 20 |RMC|filtrs| 60/540|beep|MYA RELAY"
            "|W25 |0 |0     |USA ");
  // The last matching rule wins: LOCKED over REDRAW over AGL.
  c.RedrawOn = -1;
  // Five characters of the first field and six of the second come before it, so the third starts
  // at offset 11. It is always ten wide, whichever text wins.
  EXPECT_EQ(config::SettingsLineText(tp.program()).substr(11, 10), "| REDRAW  ");
  c.OperatorLock = -1;
  EXPECT_EQ(config::SettingsLineText(tp.program()).substr(11, 10), "| LOCKED  ");
  config::ShowSettingsLine(tp.program());
  EXPECT_EQ(SettingsRow().substr(11, 10), "| LOCKED  ");
}

TEST_F(SetupMenusTest, NmeaCaptureOpensAndCloses) {
  auto& c = tp->config;
  Setup({"G", "M", "N"});
  EXPECT_TRUE(c.NmeaCapture);
  // Built from the local stamp 250730: the time 0730 goes into the name and the day 25 becomes the
  // extension.
  EXPECT_EQ(c.NmeaCaptureName, "logs\\NMEA0730.25");
  EXPECT_TRUE(tp->platform.Disk().Exists("LOGS\\NMEA0730.25"));
  // The same keys a second time close the capture.
  Setup({"G", "M", "N"});
  EXPECT_FALSE(c.NmeaCapture);
}

TEST_F(SetupMenusTest, WaypointsGoToAGpsOnTheSecondPort) {
  auto& s = tp->core;
  auto com2 = tp.FakeCom("COM2");
  tp->config.Port2Name = "COM2:", tp->config.Port2Baud = "4800";
  tp->radio.GpsOnPort2 = -1;
  radio::OpenPorts(tp.program());
  // The count includes the own station in record 0, which is not sent, so three records give at
  // most two waypoints.
  s.StationCount = 3;
  s.Stations[1] = core::PadTo("REPEATER1 *251230z3900.00N/07630.00Wr", 80);
  s.Stations[2] = core::PadTo("W3XYZ     _251230z3800.00N/07600.00W_", 80);  // weather
  s.Stations[3] = core::PadTo("K1ABC     !251230z3910.50N/07701.25W>", 80);
  Setup({"G", "W"});
  // Names are cut to their last six characters, so REPEATER1 becomes EATER1. Degrees, minutes and
  // hemisphere are copied from the record as they stand, and the weather station is left out.
  EXPECT_EQ(com2->written,
            "$GPWPL,3900.00,N,07630.00,W,EATER1\r\n$GPWPL,3910.50,N,07701.25,W,K1ABC\r\n");
}

TEST_F(SetupMenusTest, ScreenModeChangeLaysOutTheScreenAgain) {
  auto& s = tp->core;
  // A value that the new mode does not have, so the 25 below must come from the change of mode.
  s.ScreenRows = 43;
  EXPECT_EQ(Setup({"O", "E", "8", "ENTER"}), "DoPos");
  EXPECT_EQ(tp.platform().Mode(), 8);
  EXPECT_EQ(s.ScreenRows, 25);
  EXPECT_EQ(s.RowHeight, 8);
  // Follows from the new layout: 25 rows of 8 pixels are 200 high, and half of that is 100.
  EXPECT_EQ(s.MapCentreY, 100);
  EXPECT_EQ(Setup({"O", "E", "ENTER"}), "");  // ENTER aborts
  EXPECT_EQ(tp.platform().Mode(), 8);
}

}  // namespace
