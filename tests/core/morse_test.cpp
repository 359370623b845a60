/*
 * Checks Morse sending and alert beeps by reading back the tones the test platform logged. Pattern
 * turns a log into a short string for a given dot length, so one comparison covers both the code
 * and its speed. A test builds its own TestProgram, sets CwSpeed, QuietBeeps or ScreenDozing where
 * it matters, makes the call and then looks at the log, the clock or screen row 1.
 */
#include "core/morse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound.h"
#include "core/text.h"
#include "support/test_program.h"

namespace core {
namespace {

using vorntest::kWhiteInk;
using vorntest::RowText;

// The tone log as text: "-" and "." for 800 Hz tones of 3d and d, "_" for a silence of d,
// "=" for a silence of 3d; anything else shows as "?".
std::string Pattern(const std::vector<core::ToneEvent>& log, double d) {
  std::string out;
  for (const auto& tone : log) {
    bool silent = tone.hz == core::kSilenceHz;
    if (!silent && tone.hz != 800) {
      out += '?';
    } else if (std::abs(tone.ticks - d) < 1e-9) {
      out += silent ? '_' : '.';
    } else if (std::abs(tone.ticks - 3 * d) < 1e-9) {
      out += silent ? '=' : '-';
    } else {
      out += '?';
    }
  }
  return out;
}

TEST(Morse, OkAtTheDefaultSpeed) {
  vorntest::TestProgram t;
  ASSERT_EQ(t->config.CwSpeed, 20);
  double before = t->platform.Elapsed();
  core::SendMorse(t.program(), "ok");
  const auto& log = t.platform().ToneLog();
  // Both speeds tested here fit a dot of 15 / CwSpeed ticks: 15 / 20 = 0.75. Each element is
  // followed by one dot of silence and each letter by three more, so O gives "-_-_-_=" and K gives
  // "-_._-_=".
  EXPECT_EQ(Pattern(log, 0.75), "-_-_-_=-_._-_=");
  ASSERT_FALSE(log.empty());
  EXPECT_DOUBLE_EQ(log[0].ticks, 2.25);
  EXPECT_DOUBLE_EQ(log[9].ticks, 0.75);
  // The text is queued and the program goes on at once; the next text sounds after it, each
  // tone where the one before it ends.
  EXPECT_EQ(t->platform.Elapsed(), before);
  core::SendMorse(t.program(), "e");
  ASSERT_EQ(log.size(), 17u);
  for (size_t i = 1; i < log.size(); ++i)
    EXPECT_NEAR(log[i].starts_s, log[i - 1].starts_s + log[i - 1].ticks / 18.2, 1e-9) << i;
  // In dots, O takes 9 + 3 + 3 = 15 and K takes 7 + 3 + 3 = 13, so "ok" lasts 28 * 0.75 = 21
  // ticks. E takes 1 + 1 + 3 = 5 dots, or 3.75 ticks.
  EXPECT_NEAR(t->platform.SoundEnd() - before, (21 + 3.75) / 18.2, 1e-9);
  // Three characters or fewer show no notice.
  EXPECT_EQ(core::RTrim(RowText(t.screen(), 1, kWhiteInk)), "");
}

TEST(Morse, CharactersWithoutACodeAreSkippedAndBlanksAreWordSpaces) {
  vorntest::TestProgram t;
  core::SendMorse(t.program(), "@Z.");
  EXPECT_EQ(Pattern(t.platform().ToneLog(), 0.75),
            "-_-_._._="
            "._-_._-_._-_=");
  t.platform().ClearToneLog();
  // The blank is silence only: four long and three short ones, 4 * 3 + 3 = 15 dots, on top of the
  // silence that ends the first E.
  core::SendMorse(t.program(), "E E");
  EXPECT_EQ(Pattern(t.platform().ToneLog(), 0.75),
            "._="
            "=_=_=_="
            "._=");
}

TEST(Morse, ASlowSpeedIsRaisedToFiveAndKept) {
  vorntest::TestProgram t;
  t->config.CwSpeed = 3;
  // At an unraised speed of 3 the dot would last 5 ticks and show as "?" in the pattern for 3.0.
  core::SendMorse(t.program(), "E");
  EXPECT_EQ(t->config.CwSpeed, 5);
  EXPECT_EQ(Pattern(t.platform().ToneLog(), 3.0), "._=");
}

TEST(Morse, LongTextsShowTheNoticeFirst) {
  vorntest::TestProgram t;
  core::SendMorse(t.program(), "QRV");
  EXPECT_EQ(core::RTrim(RowText(t.screen(), 1, kWhiteInk)), "");
  core::SendMorse(t.program(), "CQ CQ");
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(60), "Paused - Sending CW ");
}

TEST(Morse, QuietOrDozingSendsNothing) {
  vorntest::TestProgram t;
  t->config.QuietBeeps = core::kOn;
  core::SendMorse(t.program(), "CQ CQ");
  // Sound is on again, so only the dozing screen can keep the N silent.
  t->config.QuietBeeps = core::kOff;
  t->core.ScreenDozing = true;
  core::SendMorse(t.program(), "N");
  EXPECT_TRUE(t.platform().ToneLog().empty());
  EXPECT_EQ(core::RTrim(RowText(t.screen(), 1, kWhiteInk)), "");
}

TEST(AlertSound, LevelsAndQuietBeeps) {
  // QuietBeeps shortens level 1 to 0.3 tick and silences levels 2 and 14; level 3 has no tone even
  // without it.
  struct Case {
    int level;
    bool quiet;
    std::vector<std::pair<double, double>> tones;  // hz, ticks
  } cases[] = {
      {1, false, {{700, 1}}},  {2, false, {{700, 1}}}, {13, false, {{3000, 1}}}, {3, false, {}},
      {1, true, {{700, 0.3}}}, {2, true, {}},          {14, true, {}},
  };
  for (const auto& c : cases) {
    vorntest::TestProgram t;
    t->config.QuietBeeps = c.quiet ? core::kOn : core::kOff;
    core::AlertSound(t.program(), c.level);
    std::vector<std::pair<double, double>> heard;
    for (const auto& tone : t.platform().ToneLog()) heard.emplace_back(tone.hz, tone.ticks);
    EXPECT_EQ(heard, c.tones) << "level " << c.level << (c.quiet ? " quiet" : "");
  }
  vorntest::TestProgram t;
  core::AlertSound(t.program(), 14);
  const auto& log = t.platform().ToneLog();
  ASSERT_EQ(log.size(), 16u);
  // Level 14 is eight pairs of beep and pause. The pause is 0.1 s converted to ticks, so it needs
  // a tolerance.
  for (size_t i = 0; i < 16; i += 2) {
    EXPECT_EQ(log[i].hz, 2000);
    EXPECT_EQ(log[i].ticks, 1);
    EXPECT_EQ(log[i + 1].hz, core::kSilenceHz);
    EXPECT_NEAR(log[i + 1].ticks / core::kTicksPerSecond, 0.1, 1e-12);
  }
  t.platform().ClearToneLog();
  // Dozing goes further than QuietBeeps: even level 1 is silent.
  t->core.ScreenDozing = true;
  core::AlertSound(t.program(), 1);
  EXPECT_TRUE(t.platform().ToneLog().empty());
}

}  // namespace
}  // namespace core
