// The real program on the TNC simulator, driven by a key script through every menu and
// sub-menu: each setting a menu changes must be written by SETUP "SAVE" and come back after a
// restart. The program directory is a copy of data/, so the shipped configuration stays.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/host.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;

using vorntest::Quote;

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Menu keys are followed by their answers; "#" notes say what the step changes.
constexpr const char* kEveryMenu = R"(# SETUP and its menus
key ALT-S
key D
key D
# DFSP
key ALT-S
key D
key M
type -11
key ENTER
key ALT-S
key G
key M
key G
key ALT-S
key G
key M
key K
key ALT-S
key G
key M
key M
key ALT-S
key G
key M
key N
key ALT-S
key G
key M
key N
key ALT-S
key G
key M
key B
key ALT-S
key G
key M
key G
key ALT-S
key G
key O
key ALT-S
key G
key O
key ALT-S
key G
key T
key ALT-S
key G
key W
key ALT-S
key G
key D
key ALT-S
key M
key Z
key ALT-S
key M
key Z
key ALT-S
key M
key M
key ALT-S
key M
key S
key ALT-S
key M
key S
key ALT-S
key M
key O
key ALT-S
key O
key A
type 120
key ENTER
key ALT-S
key O
key B
key ALT-S
key O
key D
key ALT-S
key O
key E
type 8
key ENTER
key ALT-S
key O
key E
type 9
key ENTER
key ALT-S
key O
key L
key ALT-S
key O
key R
type 300
key ENTER
key ALT-S
key O
key Z
type -8
key ENTER
key ALT-S
key O
key G
key ALT-S
key P
type 90
key ENTER
key ALT-S
key T
key ENTER
key ALT-S
key F
# CONTROLS and its menus
key C
key B
key 2
key C
key B
key H
key C
key B
key V
key C
key B
key H
key C
key D
key C
key F
key F
type 90
key ENTER
key C
key F
key H
key C
key F
key J
key C
key F
key L
type 30
key ENTER
key C
key F
key O
key C
key F
key P
key C
key M
key C
key L
key C
key U
key C
key U
key C
key X
key C
key X
# FILE Print
key F
key P
key A
key F
key P
key W
# MAPS and its menus
key SPACE
key M
key F
key C
key W
key M
key F
key D
key M
key F
key D
key M
key F
key H
key M
key F
key H
key M
key F
key B
key M
key F
key B
key M
key F
key R
key M
key F
key *
key M
key F
key *
key M
key F
key W
key M
key F
key A
key M
key F
key A
key M
key F
key L
type 3
key ENTER
key M
key P
key C
key E
key M
key P
key G
key M
key P
key R
key M
key P
key B
key ]
key [
key SPACE
key M
key P
key T
key ESC
key M
key P
key D
key ESC
key M
key P
key P
key ESC
key M
key O
key D
key O
key M
key O
key O
type example
key ENTER
key A
key M
key O
key Q
key M
key S
key M
key SPACE
key M
key S
key A
key SPACE
key M
key C
key O
type 10
key ENTER
type -20
key ENTER
key M
key C
key S
key 3
key ENTER
key M
key C
key L
key ESC
key M
key C
key D
key ESC
key M
key C
key C
key ENTER
key M
key C
key B
key ENTER
key ENTER
key M
key L
key M
key L
key M
key M
key ENTER
key ENTER
key M
key U
key M
key D
key M
key H
# WX, XMT, HELP, INPUT, LIST, OPERATIONS, JUST
key W
key C
key W
key W
key D
key ESC
key W
key A
key ESC
key X
key ESC
key F1
key N
key Q
key ?
key F
type END
key ENTER
key ?
key D
key Q
key ?
key H
key Q
key ?
key S
key ESC
key ?
key M
key SPACE
key I
key M
key M
type ALL, CQ, QST, TEST
key ENTER
key L
key S
key O
key ESC
key J
key A
key SPACE
# save, and end at once
key ALT-S
key S
key ENTER
quit
)";

// Started again on the saved file, the program saves it once more under another name.
constexpr const char* kSaveAgain = R"(key ALT-S
key S
type CHK
key ENTER
quit
)";

int RunVorn(const fs::path& dir, const fs::path& data, const char* script, const std::string& tag) {
  std::ofstream(dir / (tag + ".txt")) << script;
  std::string command = "cd " + Quote(dir) + " && timeout 120 " + Quote(VORN_BINARY) +
                        " --headless --data " + Quote(data) + " --script " +
                        Quote(dir / (tag + ".txt")) + " >" + Quote(dir / (tag + ".log")) + " 2>&1";
  return std::system(command.c_str());
}

TEST(SetupEndToEnd, EveryMenuThenSaveAndRestartKeepsTheSettings) {
  std::string pattern = (fs::temp_directory_path() / "vorn-e2e-setup-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::path data = dir / "data";
  vorntest::CopyShippedData(data);
  const std::vector<std::string> shipped = Lines(data / "CFIGQEL.VOR");

  int status = RunVorn(dir, data, kEveryMenu, "menus");
  ASSERT_TRUE(WIFEXITED(status)) << vorntest::Slurp(dir / "menus.log");
  // 124 is the time-out: a prompt waited for an answer the script did not give.
  ASSERT_EQ(WEXITSTATUS(status), 0) << vorntest::Slurp(dir / "menus.log");

  std::vector<std::string> saved = Lines(data / "CFIGQEL.VOR");
  ASSERT_EQ(saved.size(), 58u);
  ASSERT_EQ(shipped.size(), 58u);
  // Line by line, what the menus changed (1-based line numbers of the file).
  struct Expect {
    int line;
    const char* text;
  } expected[] = {
      {10, "\"\",-1"},                // BANDS HF
      {12, "99,0,\"4800\""},          // GPS MODES My$
      {14, "0,55"},                   // DF DFSP
      {15, "-1,0"},                   // GPS MODES Klynas
      {17, "90,540"},                 // SETUP POSrate
      {20, "-8,0,0"},                 // OTHER Zone; Special set the filter, FILTERS Other
      {21, "-1,0"},                   // OTHER Beeps
      {22, "0,20,-1"},                // CONTROLS Log
      {24, "300,-11,120"},            // Redraw period, MAGvar, AvgGndLvl
      {25, "999,-99,99,99,-1,1024"},  // CONTROLS Metric
      {27, "-1,-1,1,0"},              // Lock, Redraw, CALLSIGN FORMATS Winds
      {28, "1,0,\"\""},               // MODES Master
      {29, "10,-20"},                 // MAP-CONFIG Offset
      {30, "\"\",0,0,-1,-1,-1"},      // DR off, JUNK, 2PORT, HFgate
      {31, "7,55"},                   // GPS MODES GGA, PRINT All then Wx
      {34, "ALL, CQ, QST, TEST"},     // INPUT MY MSGgroups
      {35, "0,0,30"},                 // Special twice: off again; FILTERS Limit
      {36, "1,3,15,0,0,0,0"},         // CAPgrids Enable, label colour 3
  };
  for (const auto& e : expected)
    EXPECT_EQ(saved[static_cast<size_t>(e.line - 1)], e.text) << e.line;
  EXPECT_NE(saved[54], "0,0,0");  // saved view 3
  // Nothing else moved that the script did not touch.
  for (int line : {3, 4, 5, 6, 8, 9, 11, 13, 16, 18, 19, 23, 26, 32, 33}) {
    EXPECT_EQ(saved[static_cast<size_t>(line - 1)], shipped[static_cast<size_t>(line - 1)]) << line;
  }

  // A restart reads every setting back: saved again, the file is the same.
  status = RunVorn(dir, data, kSaveAgain, "again");
  ASSERT_TRUE(WIFEXITED(status)) << vorntest::Slurp(dir / "again.log");
  ASSERT_EQ(WEXITSTATUS(status), 0) << vorntest::Slurp(dir / "again.log");
  std::vector<std::string> again = Lines(data / "CFIGQEL.CHK");
  ASSERT_EQ(again.size(), saved.size());
  // The one exception is the path-length limit, which always starts at 27.
  EXPECT_EQ(again[34], "0,0,27");
  again[34] = saved[34];
  for (size_t i = 2; i < saved.size(); ++i) EXPECT_EQ(again[i], saved[i]) << "line " << i + 1;
  fs::remove_all(dir);
}

}  // namespace
