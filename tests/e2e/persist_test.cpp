// The station's files as a whole program sees them: a save killed half-way leaves the previous
// backup whole, and the real binary brings back on the next start what it saved at quit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "core/files.h"
#include "core/station_table.h"
#include "core/text.h"
#include "stations/backup.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using core::PadTo;
using vorntest::TestProgram;

constexpr const char* kOwnStatus =
    "N0CALL    010000 >010000zVORN demonstration station near Annapolis";

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A full table whose every record carries the version, so a file mixing two saves shows.
void FillVersion(Program& p, int version) {
  auto& s = p.core;
  std::string mark = "v" + std::to_string(version);
  s.Heard[0] = PadTo(kOwnStatus, 80);
  s.StationCount = s.HeardCount = s.StatusCount = 95;
  for (int i = 1; i <= 95; ++i) {
    std::string call = PadTo("K" + std::to_string(i) + "AB", 9);
    s.Stations[i] =
        PadTo(call + " !010000z3858.80N/07629.40W>" + mark + " " + std::string(30, 'c'), 80);
    s.StationPaths[i] = PadTo("*" + call + ">VORN,WIDE2-2:", 50);
    s.Heard[i] = PadTo(call + " 010000 " + mark + std::string(50, 'h'), 80);
    s.StatusLines[i] = PadTo(call + " 010000 " + mark + std::string(50, 's'), 80);
    s.StationHourly[i] = PadTo("!\"#$%&", 23);
  }
  for (int i = 1; i <= 40; ++i) p.stations.TrafficLines[i] = PadTo(mark + std::string(70, 't'), 80);
  p.stations.TrafficIndex = 40;
  p.maps.ViewLat = 38.98f, p.maps.ViewLon = 76.49f, p.maps.ViewRange = static_cast<float>(version);
}

// The version of a backup that loads whole and consistent; -1 when it does not.
int WholeVersion(const fs::path& dir) {
  TestProgram check(false);
  Program& q = check.program();
  q.core.Heard[0] = PadTo("W9ZZZ", 80);
  fs::create_directories(check.dir() / "BAKS");
  // Read through one open descriptor: the file may be renamed over while it is read, and the
  // descriptor keeps the one it opened (a copy by path can fail half-way).
  std::ifstream in(dir / "BAKS" / "BACKUP.BK", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return -1;
  std::ofstream(check.dir() / "BAKS" / "BACKUP.BK", std::ios::binary) << bytes;
  stations::LoadBackup(q, "BACKUP.BK");
  if (q.core.LastError != 0 || q.core.StationCount != 95 || q.core.StatusCount != 95 ||
      q.stations.TrafficIndex != 40)
    return -1;
  int version = static_cast<int>(q.maps.ViewRange);
  std::string mark = "v" + std::to_string(version) + " ";
  for (int i = 1; i <= 95; ++i) {
    if (core::Mid(q.core.Stations[i], 38, static_cast<int>(mark.size())) != mark) return -1;
    if (core::Mid(q.core.StatusLines[i], 18, static_cast<int>(mark.size()) - 1) !=
        core::RTrim(mark))
      return -1;
  }
  if (core::InStr(q.core.StationHourly[95], "!\"#$%&") != 1) return -1;
  return version;
}

TEST(KilledSave, ThePreviousBackupStaysWholeEveryTime) {
  TestProgram t;
  Program& p = t.program();
  FillVersion(p, 1);
  stations::SaveBackupAtQuit(p, false);
  ASSERT_EQ(WholeVersion(t.dir()), 1);

  std::mt19937 random(12345);
  int last_seen = 1, interrupted = 0;
  const int kKills = 40;
  for (int round = 0; round < kKills; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves ever newer backups until it is killed.
      platform::HeadlessPlatform platform(t.dir(), std::make_unique<platform::ManualClock>());
      Program saver(platform);
      core::SizeTables(saver);
      for (int version = last_seen + 1;; ++version) {
        FillVersion(saver, version);
        stations::SaveBackupAtQuit(saver, false);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
    for (const auto& entry : fs::directory_iterator(t.dir() / "BAKS"))
      if (entry.path().extension() == ".tmp~") {
        ++interrupted;
        fs::remove(entry.path());
      }
    int version = WholeVersion(t.dir());
    ASSERT_GE(version, last_seen) << "round " << round << ": the backup is not whole";
    last_seen = version;
  }
  EXPECT_GT(last_seen, 1) << "the saver never finished a save";
  RecordProperty("saves_interrupted", interrupted);
  std::printf("%d of %d kills landed inside a save; the last whole backup was number %d\n",
              interrupted, kKills, last_seen);
}

// Two programs on one program directory save at the same moment, again and again: the backup
// is always one save whole, never one followed by the other's tail.
TEST(TwoPrograms, SavingIntoOneFolderAtOnceNeverTearTheBackup) {
  TestProgram t;
  Program& p = t.program();
  FillVersion(p, 1);
  stations::SaveBackupAtQuit(p, false);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> savers;
  for (int first : {1000, 50000}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(go[1]);
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(2);
      platform::HeadlessPlatform platform(t.dir(), std::make_unique<platform::ManualClock>());
      Program saver(platform);
      core::SizeTables(saver);
      // Versions of different lengths, so that a tail of the other save would not line up.
      for (int version = first; version < first + 40; ++version) {
        FillVersion(saver, version);
        if (!stations::SaveBackupAtQuit(saver, false)) _exit(3);
      }
      _exit(0);
    }
    savers.push_back(child);
  }
  close(go[0]);
  ASSERT_EQ(write(go[1], "gg", 2), 2);  // both start at once
  close(go[1]);
  int checks = 0;
  for (int running = 2; running > 0;) {
    ASSERT_GE(WholeVersion(t.dir()), 1) << "a torn backup after " << checks << " checks";
    ++checks;
    running = 0;
    for (pid_t child : savers) running += waitpid(child, nullptr, WNOHANG) == 0 ? 1 : 0;
  }
  for (pid_t child : savers) waitpid(child, nullptr, 0);
  EXPECT_GE(WholeVersion(t.dir()), 1000);
  for (const auto& entry : fs::directory_iterator(t.dir() / "BAKS"))
    EXPECT_NE(entry.path().extension(), ".tmp~") << entry.path();
}

// Runs the real program on a program directory with a key script; its exit status.
int RunVorn(const fs::path& dir, const std::vector<std::string>& switches,
            const std::string& script) {
  fs::path script_file = dir / "run.keys";
  std::ofstream(script_file) << script;
  std::vector<std::string> args = {VORN_BINARY, "--headless",         "--data", dir.string(),
                                   "--script",  script_file.string(), "--com1", "pty"};
  args.insert(args.end(), switches.begin(), switches.end());
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // A program that hangs is killed after a minute.
  for (int waited = 0; waited < 600; ++waited) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -2;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The hour cell of slot 0 holds the local hour of the last shift: the current one, so that
// the program does not shift the counts while it runs.
std::string HourMark() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::string(1, static_cast<char>(32 + local.tm_hour));
}

TEST(RealProgram, QuittingWithXAndStartingAgainBringsEverythingBack) {
  TestProgram t;
  std::vector<std::string> backup = {"c, 38.98 , 76.49 , 16 ",
                                     std::string("l,") + kOwnStatus,
                                     "l,K1AB      010000 beacon text",
                                     "l,W2CD      010000 more",
                                     "d,*K1AB>VORN,WIDE2-2:",
                                     "d, W2CD>VORN,K1AB*:",
                                     "s,To K1AB     :see you at the hamfest{3",
                                     "t,K1AB     :Are you coming?{7",
                                     "p,K1AB      !010000z3859.00N/07630.00W>mobile",
                                     "p,W2CD      _010000z3857.00N/07628.00W_weather",
                                     "a,K1AB      010000 status of K1AB"};
  for (int i = 1; i <= 40; ++i)
    backup.push_back(i > 38 ? "r,W3EF>NWS-WARN   :traffic " + std::to_string(i) : "r,");
  backup.push_back("n,N0CALL   " + HourMark());
  backup.push_back("n,K1AB     !\"#");
  backup.push_back("n,W2CD     $");
  t.WriteFile("BAKS\\BACKUP.BK", Join(backup));

  // The restored messages bring their page up first; the keys typed meanwhile come after it.
  const char* quit = "key Q\nkey X\n";
  ASSERT_EQ(RunVorn(t.dir(), {}, quit), 0);
  EXPECT_EQ(Lines(t.dir() / "BAKS" / "BACKUP.BK"), backup);

  // Once more: the file it wrote is the file it reads.
  ASSERT_EQ(RunVorn(t.dir(), {}, quit), 0);
  EXPECT_EQ(Lines(t.dir() / "BAKS" / "BACKUP.BK"), backup);

  // "/N" starts without the backup: quitting then saves an empty table.
  ASSERT_EQ(RunVorn(t.dir(), {"/N"}, "key Q\nkey X\n"), 0);
  auto empty = Lines(t.dir() / "BAKS" / "BACKUP.BK");
  EXPECT_EQ(std::count_if(empty.begin(), empty.end(), [](auto& l) { return l[0] == 'p'; }), 0);
}

TEST(RealProgram, AnExtensionWithoutAFileRunsTheFirstRunSetUp) {
  TestProgram t;
  std::string script =
      "type n0test\nkey ENTER\n"  // callsign
      "type N\nkey ENTER\n"       // no TNC
      "key ENTER\n"               // PC clock local
      "type -5\nkey ENTER\n"      // time zone
      "key ENTER\n"               // no other port
      "key Q\nkey X\n";
  ASSERT_EQ(RunVorn(t.dir(), {"/NEW"}, script), 0);
  auto saved = Lines(t.dir() / "BAKS" / "BACKUP.BK");
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(core::Left(saved[1], 12), "l,N0TEST    ");
  EXPECT_EQ(core::Mid(saved[1], 20, 1), ">");
  EXPECT_EQ(core::Right(saved[1], 4), "NONE");
}

TEST(RealProgram, DamagedFilesDoNotStopTheProgram) {
  struct Case {
    const char* what;
    std::string config;
    std::string backup;
  } cases[] = {
      {"binary configuration", std::string("\x00\x01\x02\xff\xfe\r\n\x1b[2J,,,\"\"\"", 15), ""},
      {"truncated configuration",
       "N0CALL    @010000z3858.80N/07629.40W-\r\nN0CALL    "
       "0100\r\nMAPLIST.EAS\r\n\"COM1:\",\"TNC\"\r\n0,",
       ""},
      {"binary backup", "", std::string("c, 1 , 2 , 3 \r\np,\x00\x01\x02\x03\r\n\xff\xfe", 24)},
      {"over-long backup", "",
       "c, 38.98 , 76.49 , 16 \r\np," + std::string(1 << 20, 'x') + "\r\nn," +
           std::string(1 << 16, '!')},
  };
  for (const auto& c : cases) {
    TestProgram t;
    if (!c.config.empty()) t.WriteFile("CFIGQEL.VOR", c.config);
    if (!c.backup.empty()) t.WriteFile("BAKS\\BACKUP.BK", c.backup);
    EXPECT_EQ(RunVorn(t.dir(), {}, "key Q\nkey X\n"), 0) << c.what;
    EXPECT_TRUE(fs::exists(t.dir() / "BAKS" / "BACKUP.BK")) << c.what;
  }
}

}  // namespace
