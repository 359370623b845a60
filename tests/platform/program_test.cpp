// The real vorn binary: its options, headless with a key script, and its window under Xvfb.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "platform/png.h"
#include "support/host.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a user would, through a shell, and judges it by exit code, printed
// text and the screenshots it leaves. Shell collects the first two in a Result, and Picture loads
// a PNG for looking at sizes and colours. Key scripts are written into the test's directory before
// the run, as the program reads them from there. The window test adds a virtual X display and
// compares two pictures of the same screen.
struct Result {
  // Stays -1 if the pipe cannot be opened, and is set to -1 for a process ended by a signal, so
  // neither can pass for a real exit code.
  int code = -1;
  std::string output;  // standard output and error
};

// Runs a shell command line (the test's own, built from fixed parts and temp paths).
Result Shell(const std::string& command) {
  Result result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  // Comes after reading to the end: closing earlier could cut off a command that is still writing.
  int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

using vorntest::Quote;

// Quoted because the path goes into a shell command line.
std::string Vorn() { return Quote(VORN_BINARY); }

struct Picture {
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  // Rows follow one another without padding. There is no range check, so x and y must lie inside
  // the picture.
  core::Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool Read(const fs::path& path) {
    return platform::ReadPngRgb(path.string(), width, height, pixels);
  }
  size_t Colours() const {
    std::set<int> seen;
    // The three bytes are packed into one number, red highest, so that the set can order and
    // compare them.
    for (auto c : pixels) seen.insert(c.r << 16 | c.g << 8 | c.b);
    return seen.size();
  }
};

// The file is closed when the statement ends, before a shell command can read it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(Program, HeadlessRunsAScriptAndWritesTheScreen) {
  vorntest::TestProgram t;
  auto dir = t.dir();
  // The q opens the quit prompt, the wait gives it time to appear, and ESC ends the run after the
  // picture is taken.
  WriteText(dir / "demo.keys",
            "key q\nwait 0.3\nshot " + (dir / "prompt.png").string() + "\nkey ESC\n");
  auto r = Shell(Vorn() + " --headless --data " + Quote(dir) + " --script " +
                 Quote(dir / "demo.keys") + " --screenshot " + Quote(dir / "out.png"));
  EXPECT_EQ(r.code, 0) << r.output;
  Picture prompt, out;
  ASSERT_TRUE(prompt.Read(dir / "prompt.png"));
  ASSERT_TRUE(out.Read(dir / "out.png"));
  EXPECT_EQ(out.width, 640);
  EXPECT_EQ(out.height, 350);
  EXPECT_GT(prompt.Colours(), 1u) << "the quit prompt is on the screen";
}

TEST(Program, HeadlessRefusalsShowTheDisplayFallbacks) {
  vorntest::TestProgram t;
  auto dir = t.dir();
  WriteText(dir / "q.keys", "key q\nwait 0.2\nkey ESC\n");
  // Without mode 9 the program falls back to 200 lines in 16 colours; without mode 8 as well, to
  // two colours. The colour count is an upper bound, since a screen need not use every colour.
  const struct {
    const char* refuse;
    int height;
    size_t most_colours;
  } cases[] = {{"9", 200, 16}, {"9,8", 200, 2}};
  for (const auto& c : cases) {
    auto out = dir / "out.png";
    auto r = Shell(std::string("VORN_HEADLESS_REFUSE=") + c.refuse + " " + Vorn() +
                   " --headless --data " + Quote(dir) + " --script " + Quote(dir / "q.keys") +
                   " --screenshot " + Quote(out));
    EXPECT_EQ(r.code, 0) << r.output;
    Picture picture;
    ASSERT_TRUE(picture.Read(out)) << c.refuse;
    EXPECT_EQ(picture.height, c.height) << c.refuse;
    EXPECT_LE(picture.Colours(), c.most_colours) << c.refuse;
  }
  // An unknown refusal ends the run with 2, the code that bad options give too.
  auto r = Shell("VORN_HEADLESS_REFUSE=7 " + Vorn() + " --headless --data " + Quote(dir));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("unknown display refusal '7'"), std::string::npos) << r.output;
}

TEST(Program, BadOptionsAndScriptsStopBeforeStarting) {
  vorntest::TestProgram t;
  auto dir = t.dir();
  WriteText(dir / "bad.keys", "key NOSUCHKEY\n");
  const struct {
    std::string args;
    int code;
    const char* says;
  } cases[] = {
      {"--frobnicate", 2, "unknown option --frobnicate"},
      {"--data", 2, "usage: vorn"},
      {"--com5 /dev/null", 2, "unknown option --com5"},
      {"--headless --script " + Quote(dir / "bad.keys"), 2, "line 1: unknown key name"},
      {"--headless --script " + Quote(dir / "none.keys"), 2, "cannot read script"},
  };
  for (const auto& c : cases) {
    // The case's arguments come last, so a bare --data has no value after it: the redirection is
    // taken by the shell and is not an argument.
    auto r = Shell(Vorn() + " --data " + Quote(dir) + " " + c.args + " </dev/null");
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(Program, WithoutADisplayItSuggestsHeadless) {
  vorntest::TestProgram t;
  // Both display variables are removed and the x11 driver is forced, so a driver chosen in the
  // tester's environment cannot make the window open after all.
  auto r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Vorn() + " --data " +
                 Quote(t.dir()));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

// The real window under Xvfb: a screenshot of the window itself holds the program's own
// screenshot, scaled to the 4:3 picture (1280 x 960, rows by nearest neighbour).
TEST(Program, WindowUnderXvfbShowsTheProgramsScreen) {
  // All three tools are needed, and the chain stops at the first one missing.
  if (Shell("command -v xvfb-run && command -v xdotool && command -v import").code != 0)
    GTEST_SKIP() << "xvfb-run, xdotool or ImageMagick's import is missing";
  vorntest::TestProgram t;
  auto dir = t.dir();
  auto own = dir / "own.png", window = dir / "window.png";
  // The script opens the quit prompt and takes the program's own screenshot; then ESC typed
  // into the window answers the prompt.
  WriteText(dir / "show.keys", "key q\nwait 1\nshot " + own.string() + "\n");
  // Leak checking is off for the window run only: the X and GL libraries keep memory to
  // the end on purpose.
  WriteText(dir / "run.sh",
            "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " +
                Vorn() + " --data " + Quote(dir) + " --script " + Quote(dir / "show.keys") +
                " &\n"
                "pid=$!\n"
                "id=$(timeout 30 xdotool search --sync --name '^vorn$' | head -1)\n"
                "for i in $(seq 150); do [ -f " +
                Quote(own) +
                " ] && break; sleep 0.1; done\n"
                "sleep 0.5\n"
                "import -window \"$id\" " +
                Quote(window) +
                "\n"
                "xdotool windowfocus --sync \"$id\" key Escape\n"
                "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
                "kill $pid 2>/dev/null && { echo 'ESC did not end it'; exit 1; }\n"
                "wait $pid\n");
  // The waits inside the script add up to about 56 seconds at most (30 + 15 + 0.5 + 10), so the
  // 120 only ends a hung run. The virtual screen is larger than the 1280 x 960 window, so the
  // window fits on it whole.
  auto r = Shell("timeout 120 xvfb-run -a -s '-screen 0 1600x1200x24' sh " + Quote(dir / "run.sh"));
  // The script ends with wait, so this is the program's own exit code, unless ESC failed to end it
  // and the script left with 1.
  EXPECT_EQ(r.code, 0) << r.output;
  Picture shot, seen;
  ASSERT_TRUE(shot.Read(own)) << r.output;
  ASSERT_TRUE(seen.Read(window)) << r.output;
  ASSERT_EQ(seen.width, 1280);
  ASSERT_EQ(seen.height, 960);
  EXPECT_GT(shot.Colours(), 1u);
  int wrong = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) {
      // Integer division picks the source pixel: columns are doubled, and with 350 rows, window
      // rows 0 to 2 show row 0 and row 3 shows row 1. The last row, 959, gives 349, still inside
      // the picture.
      core::Rgb want = shot.At(x * 640 / 1280, y * shot.height / 960), got = seen.At(x, y);
      wrong += want.r != got.r || want.g != got.g || want.b != got.b;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
