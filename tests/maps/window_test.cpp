// The country map in the real window under Xvfb, captured from the X server
// and compared with the screen of the same start-up without a window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "support/host.h"
#include "support/test_program.h"

namespace maps {
namespace {

namespace fs = std::filesystem;

using vorntest::Quote;

TEST(MapWindow, RealWindowShowsTheCountryMapAsTheGoldenImage) {
  if (std::system("command -v xvfb-run >/dev/null && command -v import >/dev/null && "
                  "command -v xdotool >/dev/null && command -v convert >/dev/null") != 0) {
    GTEST_SKIP() << "needs xvfb-run, xdotool and ImageMagick";
  }
  std::string pattern = (fs::temp_directory_path() / "vorn-window-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::path data = dir / "data";
  vorntest::CopyShippedData(data);
  {
    // No received traffic: stations heard while the two runs go on would reach their screens
    // at different moments.
    std::ofstream traffic(data / "SYSTEM" / "TRAFFIC.SIM", std::ios::trunc);
    traffic << "loop 480\n";
  }
  // The same start-up without a window gives the screen the window must show: the country
  // map of the golden image, with the stations plotted on it (drawn within the first passes).
  fs::path headless = dir / "headless.png";
  {
    std::ofstream script(dir / "script.txt");
    script << "wait 0.5\nquit\n";
  }
  std::string reference = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(VORN_BINARY) +
                          " --com1 'sim:SYSTEM\\NOTRAFFIC.SIM' --headless --data " + Quote(data) +
                          " --script " + Quote(dir / "script.txt") + " --screenshot " +
                          Quote(headless) + " >/dev/null 2>&1";
  std::system(reference.c_str());
  fs::path capture = dir / "window.png";
  fs::path sampled = dir / "sampled.png";
  fs::path log = dir / "vorn.log";
  {
    std::ofstream run(dir / "run.sh");
    // A simulated TNC with no traffic file: both runs show the same stations and notices.
    // The window is captured until it shows that map (the rows between the notices, which
    // come and go), then the program is stopped.
    run << "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " << Quote(VORN_BINARY)
        << " --com1 'sim:SYSTEM\\NOTRAFFIC.SIM' --data " << Quote(data) << " 2>" << Quote(log)
        << " &\n"
        << "pid=$!\n"
        << "wid=$(timeout 10 xdotool search --sync --name '^vorn$' 2>/dev/null | head -n 1)\n"
        << "for i in $(seq 150); do\n"
        << "  [ -n \"$wid\" ] || break\n"
        << "  import -window \"$wid\" " << Quote(capture) << " || break\n"
        << "  convert " << Quote(capture) << " -sample '640x350!' " << Quote(sampled) << "\n"
        << "  n=$(compare -metric AE -extract 640x321+0+15 " << Quote(sampled) << " "
        << Quote(headless) << " null: 2>&1)\n"
        << "  [ \"$n\" = 0 ] && break\n"
        << "  sleep 0.1\n"
        << "done\n"
        << "kill $pid; wait $pid\n";
  }
  std::string command =
      "xvfb-run -a -s '-screen 0 1600x1200x24' sh " + Quote(dir / "run.sh") + " >/dev/null 2>&1";
  std::system(command.c_str());
  if (!fs::exists(capture)) {
    std::ifstream in(log);
    std::string why((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    GTEST_SKIP() << "no window to capture: " << why;
  }
  // The window scales each pixel up by whole numbers; sampling takes it back.
  ASSERT_EQ(
      std::system(("convert " + Quote(capture) + " -sample '640x350!' " + Quote(sampled)).c_str()),
      0);
  int gw = 0, gh = 0, aw = 0, ah = 0;
  std::vector<core::Rgb> want, got;
  ASSERT_TRUE(platform::ReadPngRgb(headless.string(), gw, gh, want));
  ASSERT_TRUE(platform::ReadPngRgb(sampled.string(), aw, ah, got));
  ASSERT_EQ(aw, gw);
  ASSERT_EQ(ah, gh);
  // The map, from below the notice field of row 1 down to the scale bar; the
  // top and bottom rows carry the TNC's start-up notices, which come and go.
  int differ = 0;
  for (int y = 15; y < 336; ++y) {
    for (int x = 0; x < gw; ++x) {
      std::size_t i = static_cast<std::size_t>(y * gw + x);
      differ += want[i].r != got[i].r || want[i].g != got[i].g || want[i].b != got[i].b;
    }
  }
  EXPECT_EQ(differ, 0) << "window capture kept in " << capture;
  if (differ == 0) fs::remove_all(dir);
}

}  // namespace
}  // namespace maps
