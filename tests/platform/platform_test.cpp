// The platform's own services: display modes and refusals, the clocks, tones, random
// numbers, device names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace {

TEST(DisplayModes, ModesSetTheirGeometryAndRefusalsLeaveTheScreen) {
  vorntest::TestProgram t(false);
  auto& platform = t.platform();
  auto& screen = platform.Screen();
  ASSERT_TRUE(platform.SetMode(8));
  EXPECT_EQ(screen.Height(), 200);
  EXPECT_EQ(screen.Colours(), 16);
  ASSERT_TRUE(platform.SetMode(2));
  EXPECT_EQ(screen.Colours(), 2);
  // A mark for the next mode change to wipe out.
  screen.Pixel(5, 5, 3);
  // The plain text mode is a cleared 350-line screen.
  ASSERT_TRUE(platform.SetMode(0));
  EXPECT_EQ(platform.Mode(), 0);
  EXPECT_EQ(screen.Height(), 350);
  EXPECT_EQ(screen.PixelAt(5, 5), 0);
  // Refused although no refusals are set yet: the platform does not offer this mode at all.
  EXPECT_FALSE(platform.SetMode(13));
  ASSERT_TRUE(platform.SetMode(9));
  screen.Pixel(1, 1, 4);
  core::Platform::Refusals refusals;
  refusals.mode9 = refusals.mode8 = refusals.rows43 = refusals.second_page = true;
  platform.SetRefusals(refusals);
  // Mode 9 is the mode in force, and asking for it again is still refused. Neither the mode number
  // nor the pixel drawn before may change.
  EXPECT_FALSE(platform.SetMode(9));
  EXPECT_FALSE(platform.SetMode(8));
  EXPECT_EQ(platform.Mode(), 9);
  EXPECT_EQ(screen.PixelAt(1, 1), 4) << "a refused mode changes nothing";
  EXPECT_TRUE(platform.SetMode(2)) << "every adapter has the two-colour mode";
  EXPECT_FALSE(platform.AllowTextRows(43));
  // The refusal of 43 rows leaves the ordinary 25 available.
  EXPECT_TRUE(platform.AllowTextRows(25));
  EXPECT_FALSE(platform.AllowSecondPage());
}

TEST(DisplayModes, RefusalsFromTheEnvironmentText) {
  core::Platform::Refusals r;
  std::string error;
  // The blank after the first comma is allowed; each word sets one flag.
  ASSERT_TRUE(platform::ParseRefusals("9, 8,43,page2", r, error)) << error;
  EXPECT_TRUE(r.mode9 && r.mode8 && r.rows43 && r.second_page);
  // A fresh struct, since flags left over from the first text would hide what the empty text
  // gives.
  core::Platform::Refusals none;
  ASSERT_TRUE(platform::ParseRefusals("", none, error));
  EXPECT_FALSE(none.mode9 || none.mode8 || none.rows43 || none.second_page);
  // One unknown word fails the whole text, even after a valid one, and the message names that word
  // along with those accepted.
  EXPECT_FALSE(platform::ParseRefusals("9,mode8", none, error));
  EXPECT_EQ(error, "unknown display refusal 'mode8' (9, 8, 43 or page2)");
}

TEST(Clock, ManualClockTextsMidnightAndSettingTheTime) {
  platform::DateTime start;
  start.year = 2024, start.month = 2, start.day = 28, start.hour = 23, start.minute = 59;
  start.second = 58.5;
  platform::HeadlessPlatform p(std::filesystem::temp_directory_path(),
                               std::make_unique<platform::ManualClock>(start));
  EXPECT_EQ(p.DateText(), "02-28-2024");
  // The half second is cut off, not rounded: 58.5 shows as 58.
  EXPECT_EQ(p.TimeText(), "23:59:58");
  // 23 * 3600 + 59 * 60 + 58.5 = 86398.5.
  EXPECT_DOUBLE_EQ(p.Seconds(), 86398.5);
  p.Pause(2);  // over midnight into the leap day
  // 86398.5 + 2 = 86400.5, which is half a second into the next day. Seconds() starts again at
  // midnight, while Elapsed() goes on counting.
  EXPECT_DOUBLE_EQ(p.Seconds(), 0.5);
  EXPECT_EQ(p.DateText(), "02-29-2024");
  EXPECT_DOUBLE_EQ(p.Elapsed(), 2);
  p.Idle(0.05);  // the manual clock moves on instead of sleeping
  EXPECT_DOUBLE_EQ(p.Elapsed(), 2.05);
  p.SetTimeOfDay(7, 8, 9);
  EXPECT_EQ(p.TimeText(), "07:08:09");
  EXPECT_DOUBLE_EQ(p.Elapsed(), 2.05) << "setting the time of day is no time passing";
}

// The month and year as numbers are those the date text shows, over years, month ends and a
// leap day.
TEST(Clock, MonthAndYearAreThoseOfTheDateText) {
  platform::DateTime start;
  start.year = 2023, start.month = 12, start.day = 30;
  platform::HeadlessPlatform p(std::filesystem::temp_directory_path(),
                               std::make_unique<platform::ManualClock>(start));
  // Steps of 19 hours are shorter than a day, so no date is skipped, and they drift through the
  // hours. 900 of them cover about 712 days, which takes in 29 February 2024 and two changes of
  // year.
  for (int step = 0; step < 900; ++step, p.Pause(19 * 3600.0)) {
    const std::string text = p.DateText();
    int month = 0, year = 0;
    p.MonthAndYear(month, year);
    // The text is MM-DD-YYYY: the month is its first two characters and the year begins at index
    // 6.
    ASSERT_EQ(month, std::stoi(text.substr(0, 2))) << text;
    ASSERT_EQ(year, std::stoi(text.substr(6))) << text;
  }
}

TEST(Clock, RealClockTimeOfDayMovesOurClockOnly) {
  platform::RealClock clock;
  clock.SetTimeOfDay(3, 4, 5);
  double seconds = platform::SecondsOfDay(clock.Now());
  // The real clock keeps running between setting and reading, hence the two seconds of leeway
  // around 11045.
  EXPECT_NEAR(seconds, 3 * 3600 + 4 * 60 + 5, 2);
  EXPECT_GE(clock.Elapsed(), 0);
  auto text = platform::DateText(clock.Now());
  // Only the shape is checked, because the date itself is the machine's.
  ASSERT_EQ(text.size(), 10u);
  EXPECT_EQ(text[2], '-');
  EXPECT_EQ(text[5], '-');
}

// The civil time of the current second is kept, so it must be exactly what a fresh
// conversion gives for any sequence of instants: fractions, steps back, a summer-time change.
TEST(Clock, HeldCivilTimesAgreeWithAFreshConversion) {
  const char* saved = std::getenv("TZ");
  // The text is copied because the setenv below may invalidate what getenv returned. Afterwards
  // the pointer only tells whether TZ was set at all.
  std::string before = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  // Makes the C library take up the new TZ; the same is needed after putting the old one back.
  tzset();
  platform::DateTime start;  // 2026-03-08 06:59:58 UTC, two seconds before clocks go forward
  start.year = 2026, start.month = 3, start.day = 8, start.hour = 6, start.minute = 59;
  start.second = 58;
  const double epoch = platform::EpochSeconds(start);
  platform::CivilTimes held;
  // Seconds are compared exactly, fraction included, so the held path has to arrive at the very
  // same double as the fresh conversion.
  auto same = [](const platform::DateTime& a, const platform::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
  };
  // 0 to 0.999 stay within one second, 2 is the instant clocks go forward, 1.75 steps back across
  // it, and the large steps land on another hour, another day and some 31 years earlier. The order
  // matters, since each call meets what the one before left held.
  const double steps[] = {0, 0.25, 0.999, 1, 1.5, 2, 2.0001, 1.75, -3600, 0.5, 86400.5, 2.5, -1e9};
  for (double step : steps) {
    double at = epoch + step;
    EXPECT_TRUE(same(held.Local(at), platform::LocalAt(at))) << step;
    EXPECT_TRUE(same(held.Utc(at), platform::UtcAt(at))) << step;
  }
  // 06:59:58 UTC plus 2.5 seconds is just past 07:00 UTC. That would be 02:00 in winter time, an
  // hour that does not exist on this day.
  EXPECT_EQ(held.Local(epoch + 2.5).hour, 3) << "03:00 EDT right after the change";
  // An unset TZ differs from an empty one, so it is removed again rather than set to "". Later
  // tests in this process then see the zone they started with.
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(Sound, TonesAreLoggedWithTheirClockTime) {
  vorntest::TestProgram t(false);
  auto& platform = t.platform();
  platform.Tone(700, 1);
  platform.Pause(1);
  platform.Tone(20000, 0.5);
  ASSERT_EQ(platform.ToneLog().size(), 2u);
  EXPECT_EQ(platform.ToneLog()[1].hz, 20000);
  EXPECT_DOUBLE_EQ(platform.ToneLog()[1].ticks, 0.5);
  // The difference is the pause alone: sounding a tone does not move the manual clock.
  EXPECT_DOUBLE_EQ(platform.ToneLog()[1].at_s - platform.ToneLog()[0].at_s, 1);
  platform.ClearToneLog();
  EXPECT_TRUE(platform.ToneLog().empty());
}

TEST(RandomNumbers, InTheUnitIntervalAndRepeatableAfterReseeding) {
  vorntest::TestProgram t(false);
  auto& platform = t.platform();
  double low = 1, high = 0, sum = 0;
  for (int i = 0; i < 10000; ++i) {
    double r = platform.Random();
    // The interval is half open: 0 may come up, 1 may not.
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 1);
    low = std::min(low, r), high = std::max(high, r), sum += r;
  }
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
  // The mean of 10000 even draws strays by about 0.003 as a rule, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  platform.Reseed(42);
  double first = platform.Random();
  platform.Reseed(42);
  EXPECT_EQ(platform.Random(), first);
  platform.Reseed(0);  // a zero seed would stall the generator
  EXPECT_NE(platform.Random(), platform.Random());
}

TEST(Devices, TheCommandLineOverridesTheDeviceTable) {
  vorntest::TestProgram t(false);
  std::filesystem::create_directories(t.dir() / "SYSTEM");
  // Lines starting with # or ; and the line without a colon are passed over. Blanks around name
  // and value are trimmed, and only the first colon divides them, so the tcp address keeps its
  // own.
  std::ofstream(t.dir() / "SYSTEM" / "DEVICES.SYS")
      << "# this machine\r\nCOM1: /dev/ttyUSB0\r\n; a comment\r\ncom2 :  tcp:localhost:8001 \r\n"
         "LPT1: lpr -P office\r\nnonsense line\r\n";
  platform::HeadlessPlatform p(t.dir(), std::make_unique<platform::ManualClock>());
  EXPECT_EQ(p.DeviceFor("COM1"), "/dev/ttyUSB0");
  EXPECT_EQ(p.DeviceFor("com2"), "tcp:localhost:8001");
  EXPECT_EQ(p.DeviceFor("LPT1"), "lpr -P office");
  EXPECT_EQ(p.DeviceFor("COM3"), "");
  // Replaces the entry read from the file; the name matches in either case here too.
  p.SetDevice("com1", "sim");
  EXPECT_EQ(p.DeviceFor("COM1"), "sim");
  std::string error;
  // A port without a mapping gives no object, and the reason comes back in error.
  EXPECT_EQ(p.OpenSerial("COM3", 9600, error), nullptr);
  EXPECT_NE(error.find("COM3 is not mapped"), std::string::npos) << error;
}

}  // namespace
