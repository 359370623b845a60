// The real program, headless, with COM1 on a TCP port or a pseudo-terminal whose other end is
// a scripted TNC here: it must set the TNC up, take its monitor lines, and restore it at quit.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core/font.h"
#include "platform/png.h"
#include "support/host.h"
#include "support/test_program.h"

// Runs the built program as a child process and plays the device on its COM1, judging it by the
// bytes it sends, its exit status and a screenshot. Each test gets a temporary directory with its
// own copy of the data and a key script, which has to be complete before Start launches the child.
// The test then connects peer_, and either Converse or the test's own loop reads and answers.
// received_ gathers the program's output and is cleared between phases, so that a search cannot
// match text from an earlier one. The simulator test has no peer and watches a log file instead.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using vorntest::Slurp;

// What the TNC must receive at start-up: the Ctrl-Cs, the shipped init file, the fixed part.
std::string ExpectedInit(const fs::path& data) {
  std::string init = "\x03\x03\x03";
  std::istringstream file(Slurp(data / "SYSTEM" / "INITTAPR.TNC"));
  for (std::string line; std::getline(file, line);) {
    // getline splits at LF only, so a CRLF file leaves a CR behind. Dropping it first lets a blank
    // line count as empty and keeps each command to a single CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '*') init += line + "\r";
  }
  // conv comes last, so a reader that has seen it has the whole set-up.
  return init + "UN VORR30\rMYCALL N0CALL\rMYA RELAY\rconv\r";
}

class TncEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vorn-e2e-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    data_ = dir_ / "data";
    vorntest::CopyShippedData(data_);
    // The stream is a temporary, closed at the end of the statement, so the script is on disk
    // before Start. The shot comes before the quit keys, while the page is still up.
    std::ofstream(dir_ / "keys.txt")
        << "wait 8\nshot " << (dir_ / "live.png").string() << "\nkey Q\nkey X\n";
  }
  void TearDown() override {
    // pid_ is positive only while a child has not been reaped. Waiting after the kill leaves no
    // zombie, and nothing still writing into the directory removed below.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (peer_ >= 0) ::close(peer_);
    // A failed test keeps its directory, with the stderr text and any screenshot.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  void Start(const std::string& com1) {
    std::vector<std::string> args = {
        VORN_BINARY, "--headless", "--data",   data_.string(),
        "--com1",    com1,         "--script", (dir_ / "keys.txt").string()};
    // These pointers lead into the strings of args, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn returns the error number itself, so 0 is success.
    ASSERT_EQ(posix_spawn(&pid_, VORN_BINARY, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  // Reads from the TNC end until the text holds want, the end closes, or the wait is over.
  bool ReadUntil(const std::string& want, int wait_s) {
    auto deadline = Clock::now() + std::chrono::seconds(wait_s);
    // Text already in received_ counts, so this can succeed without reading. Bytes after want are
    // kept as well.
    while (received_.find(want) == std::string::npos && Clock::now() < deadline) {
      pollfd pfd{peer_, POLLIN, 0};
      // The 100 ms slices let the loop look at the deadline even when the line is silent.
      if (::poll(&pfd, 1, 100) <= 0) continue;
      char buffer[1024];
      ssize_t n = ::read(peer_, buffer, sizeof buffer);
      if (n <= 0) break;
      received_.append(buffer, static_cast<size_t>(n));
    }
    return received_.find(want) != std::string::npos;
  }

  void Send(const std::string& text) {
    ASSERT_EQ(::write(peer_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  bool Exited(int wait_s, int& status) {
    auto deadline = Clock::now() + std::chrono::seconds(wait_s);
    while (Clock::now() < deadline) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once reaped, the number may be given to another process, so it is forgotten here and
        // TearDown will not signal it.
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The whole conversation, once the TNC end is connected.
  void Converse() {
    std::string init = ExpectedInit(data_);
    ASSERT_TRUE(ReadUntil("conv\r", 20)) << "got: " << received_;
    // Equality, not a search: a stray byte before, within or after the set-up fails.
    EXPECT_EQ(received_, init);
    // Start-up drops what the TNC said before it was ready; talk after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    received_.clear();
    Send("Q3ABC>APVORN,WIDE2-1:>e2e status one\r\n");
    Send("Q3XYZ>APVORN,Q3KENT*:=3858.00N/07630.00W-e2e fixed station\r\n");
    Send("Q3END>APVORN:>the last line taken\r\n");

    std::string restore = "B E 30 \r";
    std::istringstream file(Slurp(data_ / "SYSTEM" / "RESTORE.TNC"));
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '*') restore += line + "\r";
    }
    restore += "AUTOLF ON\r";
    EXPECT_TRUE(ReadUntil("AUTOLF ON\r", 40)) << "got: " << received_;
    // A search, because other output may come before the restore. The block must be unbroken and
    // directly follow a Ctrl-C.
    EXPECT_NE(received_.find("\x03" + restore), std::string::npos) << "got: " << received_;
    int status = 0;
    ASSERT_TRUE(Exited(20, status)) << Slurp(dir_ / "stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    int width = 0, height = 0;
    std::vector<core::Rgb> pixels;
    ASSERT_TRUE(platform::ReadPngRgb((dir_ / "live.png").string(), width, height, pixels));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 350);
    // 33 is the length of the expected text.
    EXPECT_EQ(vorntest::PngText(pixels, 25, 6, 33), "Q3END>APVORN:>the last line taken");
  }

  fs::path dir_, data_;
  pid_t pid_ = -1;
  int peer_ = -1;
  std::string received_;
};

TEST_F(TncEndToEnd, OverTcp) {
  vorntest::Listener listener;
  Start("tcp:" + listener.Address());
  peer_ = listener.Accept(15);
  ASSERT_GE(peer_, 0) << Slurp(dir_ / "stderr.txt");
  Converse();
}

TEST_F(TncEndToEnd, OverAPseudoTerminal) {
  Start("pty");
  // The program tells the name of its pseudo-terminal on standard error.
  std::smatch m;
  // m holds iterators into err, so err must stay alive and unchanged until the name has been used.
  std::string err;
  const std::regex name(R"((/dev/pts/\d+))");
  auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!std::regex_search(err = Slurp(dir_ / "stderr.txt"), m, name) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::regex_search(err, m, name)) << err;
  // O_NOCTTY keeps this terminal from becoming the test's controlling terminal.
  peer_ = ::open(m[1].str().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(peer_, 0) << m[1];
  Converse();
}

// The own beacons over TCP: the position soon after set-up and again about 10 s later, the
// status after it; meanwhile the notice field counts down to each.
TEST_F(TncEndToEnd, BeaconsGoOutAtTheBackedOffTimes) {
  // Replaces the script from SetUp. The long wait after the shot keeps the program running while
  // beacons are timed; TearDown then ends it.
  std::ofstream(dir_ / "keys.txt")
      << "wait 12\nshot " << (dir_ / "live.png").string() << "\nwait 300\nkey Q\nkey X\n";
  vorntest::Listener listener;
  Start("tcp:" + listener.Address());
  peer_ = listener.Accept(15);
  ASSERT_GE(peer_, 0) << Slurp(dir_ / "stderr.txt");
  ASSERT_TRUE(ReadUntil("conv\r", 20)) << "got: " << received_;
  const auto ready = Clock::now();
  received_.clear();

  const std::string position = "=3858.80N/07629.40W-VORN demonstration station, Annapolis MD\r";
  const std::string status = ">010000zVORN demonstration station near Annapolis\r";
  std::vector<double> positions;
  double status_at = -1;
  auto deadline = Clock::now() + std::chrono::seconds(60);
  while ((positions.size() < 2 || status_at < 0) && Clock::now() < deadline) {
    size_t before = received_.size();
    pollfd ready_fd{peer_, POLLIN, 0};
    if (::poll(&ready_fd, 1, 200) > 0) {
      char buffer[1024];
      ssize_t n = ::read(peer_, buffer, sizeof buffer);
      if (n <= 0) break;
      received_.append(buffer, static_cast<size_t>(n));
    }
    double at = std::chrono::duration<double>(Clock::now() - ready).count();
    // Looks back 80 bytes, more than the 61 of position, to find a packet split across reads. Only
    // a match ending in new bytes counts: with before at 100, one found at 60 ends at 121 and is
    // new, while one at 20 ends at 81 and was counted earlier.
    for (size_t found = received_.find(position, before > 80 ? before - 80 : 0);
         found != std::string::npos; found = received_.find(position, found + 1))
      if (found + position.size() > before) positions.push_back(at);
    // The same look-back, 60 bytes for a text of 50. Only the first sighting sets the time, so
    // finding it again does no harm.
    size_t s = received_.find(status, before > 60 ? before - 60 : 0);
    if (status_at < 0 && s != std::string::npos) status_at = at;
    // Keep what a packet split across reads needs, nothing more.
    if (received_.size() > 4096) received_.erase(0, received_.size() - 256);
  }
  ASSERT_GE(positions.size(), 2u) << received_;
  ASSERT_GE(status_at, 0) << received_;
  EXPECT_LT(positions[0], 12);
  // The sum is 8.6, so 7 leaves slack for times taken on arrival. Two positions in one read would
  // get the same time and fail here.
  EXPECT_GT(positions[1] - positions[0], 7);  // 2 + 4 x 1.65 at the least
  EXPECT_LT(positions[1] - positions[0], 22);
  EXPECT_GT(status_at, 7);

  auto shot_deadline = Clock::now() + std::chrono::seconds(20);
  while (!fs::exists(dir_ / "live.png") && Clock::now() < shot_deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The program is still running, so the file can exist before it is fully written; the pause
  // gives it time to finish.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int width = 0, height = 0;
  std::vector<core::Rgb> pixels;
  ASSERT_TRUE(platform::ReadPngRgb((dir_ / "live.png").string(), width, height, pixels));
  EXPECT_EQ(vorntest::PngText(pixels, 1, 61, 6), "ToGo:S");
}

// The shipped demonstration on the built-in simulator: its log shows the own packets.
TEST_F(TncEndToEnd, TheSimulatorLogsTheOwnBeacons) {
  std::ofstream(dir_ / "keys.txt") << "wait 300\nkey Q\nkey X\n";
  Start("sim");
  const fs::path log = data_ / "TNCSIM.LOG";
  auto deadline = Clock::now() + std::chrono::seconds(60);
  std::string text;
  while (Clock::now() < deadline) {
    // The log may not exist yet, and it grows, so it is read whole on each pass.
    text = fs::exists(log) ? Slurp(log) : std::string();
    // Only the status is awaited; the position must be in the same text by then. A timeout does
    // not fail here but in the checks below, which print the log.
    if (text.find("N0CALL>VORR30,WIDE:>010000zVORN demonstration") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_NE(text.find("N0CALL>VORR30,WIDE:=3858.80N/07629.40W-VORN demonstration station"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("N0CALL>VORR30,WIDE:>010000zVORN demonstration station near Annapolis"),
            std::string::npos)
      << text;
}

}  // namespace
