// The real program on the TNC simulator, driven through every page and menu of the key
// handler by a key script, then quit with "Q": it must neither crash nor hang, and the
// backup it asks a name for must be written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stations/backup.h"
#include "support/host.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;

using vorntest::Quote;

// Each entry: a key and what answers its menu or prompt. Prompts that read a line are always
// answered, so that a missing answer shows as a failure and not as a hang.
constexpr const char* kScript = R"(# the stations of the simulator's traffic are in the backup
key P
key DOWN
key DOWN
key ENTER
key ESC
key RIGHT
key LEFT
key PGDN
key HOME
key H
key A
key D
key ALT-C
key J
type K
key ENTER
key L
key L
key L
key S
key L
key R
key V
key D
key V
key P
key SPACE
key J
key W
key P
key J
key A
key F
key O
key F
key D
key F
key P
key N
key F
key S
type E2ESAVE
key ENTER
key F
key L
key ENTER
key F
key E
key N
key I
key M
key B
type WX
key ENTER
key I
key M
key R
key ENTER
key ENTER
key SPACE
key I
key A
key ENTER
key ENTER
type E2EOBJ
key ENTER
key ENTER
type 90
key ENTER
type 5
key ENTER
type e2e object
key ENTER
key ENTER
key Y
key I
key P
key ENTER
key ENTER
key ENTER
key ENTER
key I
key D
type 45
key ENTER
key 8
key I
key U
key I
key M
key H
type 90
key ENTER
key O
key A
key O
key E
key O
key P
key O
key C
key ESC
key O
key F
type [FM18
key ENTER
key M
key F
key ENTER
key M
key D
key ]
key [
key 6
key 8
key ESC
key END
key TAB
key F7
key P
key F7
key F10
key X
key SPACE
key F9
key G
key B
key Z
key 5
key F1
key N
key Q
key ?
key F
type NOSUCH
key ENTER
key ENTER
key ?
key H
key Q
key TAB
shot positions-before-quit.png
key Q
key Q
# the TNC's own beacon interval, then the backup's name
key ENTER
type E2E
key ENTER
)";

TEST(KeysEndToEnd, EveryPageAndMenuThenQuitWritesTheAskedBackup) {
  std::string pattern = (fs::temp_directory_path() / "vorn-e2e-keys-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::path data = dir / "data";
  vorntest::CopyShippedData(data);
  {
    // The program starts with the table the simulator's traffic fills, so no key waits for
    // the traffic to come in.
    vorntest::TestProgram seed;
    ASSERT_GT(vorntest::DecodeTrafficFile(seed.program(), "SYSTEM\\TRAFFIC.SIM"), 30);
    ASSERT_GT(seed->core.StationCount, 10);
    stations::SaveBackupAtQuit(seed.program(), false);
    fs::copy_file(seed.dir() / "BAKS" / "BACKUP.BK", data / "BAKS" / "BACKUP.BK");
  }
  std::ofstream(dir / "script.txt") << kScript;
  fs::path log = dir / "vorn.log";
  fs::path shot = dir / "end.png";
  std::string command = "cd " + Quote(dir) + " && timeout 120 " + Quote(VORN_BINARY) +
                        " --headless --data " + Quote(data) + " --script " +
                        Quote(dir / "script.txt") + " --screenshot " + Quote(shot) + " >" +
                        Quote(log) + " 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << vorntest::Slurp(log);
  // 124 is the time-out: a prompt waited for an answer that never came.
  EXPECT_EQ(WEXITSTATUS(status), 0) << vorntest::Slurp(log);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_TRUE(fs::exists(dir / "positions-before-quit.png"));

  fs::path backup = data / "BAKS" / "E2E.BK";
  ASSERT_TRUE(fs::exists(backup)) << vorntest::Slurp(log);
  EXPECT_NE(vorntest::Slurp(backup).find("N0CALL"), std::string::npos);
  // FILE Save wrote its own backup on the way.
  EXPECT_TRUE(fs::exists(data / "BAKS" / "E2ESAVE.BK"));
  fs::remove_all(dir);
}

}  // namespace
