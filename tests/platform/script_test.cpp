// The key-script language of --script, and how the platform plays a script.

#include "platform/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/platform.h"
#include "platform/png.h"
#include "support/test_program.h"

namespace {

using platform::KeyFromName;
using platform::ParseScript;
using platform::ScriptStep;

// Follows a key script from names to play: KeyFromName turns a name into a key string, ParseScript
// turns lines into steps, and the platform works through the steps as ReadKey is called. Keys
// without a character are two-byte strings, a zero and a scan code, which Ext builds. Playing
// depends on the platform's clock, so the tests move time with Pause and see exactly when a
// waiting key is released.
std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(KeyNames, EveryNameGivesItsKeyString) {
  // The expected keys are std::string because an extended key begins with a zero byte, which would
  // end a C string at once. Names work in either case, but a single character stands for itself,
  // so "a" and "A" differ.
  const std::pair<const char*, std::string> cases[] = {
      {"ENTER", "\r"},
      {"ESC", "\x1b"},
      {"TAB", "\t"},
      {"BKSP", "\b"},
      {"SPACE", " "},
      {"UP", Ext(72)},
      {"DOWN", Ext(80)},
      {"LEFT", Ext(75)},
      {"RIGHT", Ext(77)},
      {"HOME", Ext(71)},
      {"END", Ext(79)},
      {"PGUP", Ext(73)},
      {"PGDN", Ext(81)},
      {"INS", Ext(82)},
      {"DEL", Ext(83)},
      {"F1", Ext(59)},
      {"F2", Ext(60)},
      {"F3", Ext(61)},
      {"F4", Ext(62)},
      {"F5", Ext(63)},
      {"F6", Ext(64)},
      {"F7", Ext(65)},
      {"F8", Ext(66)},
      {"F9", Ext(67)},
      {"F10", Ext(68)},
      {"CTRL-PGUP", Ext(132)},
      {"CTRL-PGDN", Ext(118)},
      {"enter", "\r"},
      {"f10", Ext(68)},
      {"a", "a"},
      {"A", "A"},
      {"?", "?"},
      {"#", "#"},
  };
  for (const auto& [name, key] : cases) {
    auto got = KeyFromName(name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, key) << name;
  }
  // Alt with a letter is the letter key's scan code, rows Q..P, A..L, Z..M.
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Scan codes run on along a row, so the first one is enough: ALT-Q is 16 and ALT-P, nine keys
  // on, is 25.
  const int first[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; rows[row][i]; ++i) {
      std::string name = std::string("ALT-") + rows[row][i];
      EXPECT_EQ(KeyFromName(name), Ext(first[row] + i)) << name;
    }
  // Ctrl with a letter is the control character.
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string name = std::string("CTRL-") + c;
    // CTRL-A is 1 and CTRL-Z is 26; CTRL-M gives 13, the same string as ENTER.
    EXPECT_EQ(KeyFromName(name), std::string(1, static_cast<char>(c - 'A' + 1))) << name;
  }
  EXPECT_EQ(KeyFromName("alt-x"), Ext(45));
  // The function keys end at F10, Alt and Ctrl take exactly one letter, and two plain characters
  // are not a key.
  for (const char* bad : {"", "F11", "F0", "ALT-1", "CTRL-", "CTRL-1", "ENTR", "ab", "ALT-XY"})
    EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
}

TEST(ScriptParse, CommandsCommentsAndTypedTextKeptExactly) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript({"# a demonstration", "", "key F1", "  KEY esc  ", "type N0CALL  x",
                           "type", "wait 2.5", "shot out.png", "quit\r"},
                          steps, error))
      << error;
  std::vector<std::string> keys;
  for (const auto& step : steps)
    if (step.kind == ScriptStep::Kind::Key) keys.push_back(step.text);
  EXPECT_EQ(keys, (std::vector<std::string>{Ext(59), "\x1b", "N", "0", "C", "A", "L", "L", " ", " ",
                                            "x"}));
  // Two keys, nine typed characters (both blanks count), then wait, shot and quit make 14. The
  // comment, the empty line and the bare "type" add no step, and the carriage return after "quit"
  // is ignored.
  ASSERT_EQ(steps.size(), 14u);
  EXPECT_EQ(steps[11].kind, ScriptStep::Kind::Wait);
  EXPECT_DOUBLE_EQ(steps[11].seconds, 2.5);
  EXPECT_EQ(steps[12].kind, ScriptStep::Kind::Shot);
  EXPECT_EQ(steps[12].text, "out.png");
  EXPECT_EQ(steps[13].kind, ScriptStep::Kind::Quit);
}

TEST(ScriptParse, BadLinesAreReportedWithTheirNumber) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"key F1", "key NOPE"}, "line 2: unknown key name 'NOPE'"},
      {{"wait"}, "line 1: bad wait ''"},
      {{"wait -1"}, "line 1: bad wait '-1'"},
      {{"wait 2s"}, "line 1: bad wait '2s'"},
      {{"# ok", "shot"}, "line 2: shot needs a file name"},
      {{"press a"}, "line 1: unknown command 'press'"},
  };
  for (const auto& [lines, message] : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(lines, steps, error));
    EXPECT_EQ(error, message);
  }
}

TEST(ScriptPlay, KeysWaitOnTheClockShotsAndQuit) {
  vorntest::TestProgram t(false);
  auto& platform = t.platform();
  auto script = t.dir() / "demo.keys";
  auto shot = t.dir() / "now.png";
  std::ofstream(script) << "key a\nwait 3\nkey ENTER\nshot " << shot.string() << "\nquit\n";
  std::string error;
  ASSERT_TRUE(platform.LoadScript(script.string(), error)) << error;
  t.Type("z");  // keys pushed by a test come first
  EXPECT_EQ(platform.ReadKey(), "z");
  EXPECT_EQ(platform.ReadKey(), "a");
  // The wait is reached here and counts 3 seconds from now: 2.9 is too early, and the further 0.2
  // makes 3.1.
  EXPECT_EQ(platform.ReadKey(), "");  // waiting
  platform.Pause(2.9);
  EXPECT_EQ(platform.ReadKey(), "");
  platform.Pause(0.2);
  EXPECT_EQ(platform.ReadKey(), "\r");
  // No keys are left, but the shot and the quit are still to be carried out.
  EXPECT_FALSE(platform.ScriptDone());
  // Painted after the last key was read. The shot is taken during the next ReadKey, so the box
  // must be in it.
  t.screen().FillBox(0, 0, 9, 9, 12);
  // One call works through both remaining steps: it writes the picture, then throws for the quit.
  EXPECT_THROW(platform.ReadKey(), core::ProgramExit);
  EXPECT_TRUE(platform.ScriptDone());
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  ASSERT_TRUE(platform::ReadPngRgb(shot.string(), width, height, pixels));
  // The top left pixel lies in the box, whose colour 12 has full red.
  EXPECT_EQ(pixels[0].r, 255);
  EXPECT_EQ(platform.ReadKey(), "");  // after the script: the keyboard (none headless)
}

TEST(ScriptPlay, UnreadableOrBadScriptsAreRefused) {
  vorntest::TestProgram t(false);
  std::string error;
  EXPECT_FALSE(t.platform().LoadScript((t.dir() / "missing.keys").string(), error));
  EXPECT_NE(error.find("cannot read script"), std::string::npos);
  auto script = t.dir() / "bad.keys";
  std::ofstream(script) << "key F1\r\nkey F99\r\n";
  EXPECT_FALSE(t.platform().LoadScript(script.string(), error));
  EXPECT_NE(error.find("line 2: unknown key name 'F99'"), std::string::npos) << error;
  // Nothing of a refused script is kept, not even the good key before the bad line.
  EXPECT_TRUE(t.platform().ScriptDone());
}

}  // namespace
