// The real binary as a Linux program: its command line, stop signals, one instance a program
// directory, and a first start with no program directory at hand.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Citizen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorn-citizen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    data_ = work_ / "data";
    fs::copy(vorntest::SourceDir() / "data", data_, fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(work_, ec);
  }

  // Starts `binary` with the arguments in `cwd`, with the environment changed by `env` (an
  // empty value removes the variable); stdout and stderr go to files in the work folder.
  pid_t Start(const std::vector<std::string>& args, const fs::path& cwd = {},
              const std::map<std::string, std::string>& env = {},
              const fs::path& binary = VORN_BINARY) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : env) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    int out = open((work_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((work_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<std::string> argv = {binary.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(binary.c_str(), raw.data());
    _exit(127);
  }

  // The exit code, or -1 when it did not end normally within the time.
  static int Wait(pid_t pid, double seconds = 60) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }
  std::string Out() { return Slurp(work_ / "out.txt"); }
  std::string Err() { return Slurp(work_ / "err.txt"); }

  fs::path work_, data_;
};

TEST_F(Citizen, CommandLineHelpVersionAndErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  } cases[] = {
      {{"--help"}, 0, "usage: vorn", ""},
      {{"--version"}, 0, "vorn ", ""},
      {{"--data", data_.string(), "/home/me/x"}, 2, "", "unknown argument /home/me/x"},
      {{"--frobnicate"}, 2, "", "unknown option --frobnicate"},
      {{"--headless=yes"}, 2, "", "--headless takes no value"},
      {{"--data"}, 2, "", "--data needs a value"},
      {{"--data=" + (work_ / "nothere").string(), "--headless"},
       2,
       "",
       "is not a vorn program directory"},
  };
  for (const auto& c : cases) {
    std::string what = c.args[0];
    EXPECT_EQ(Run(c.args), c.code) << what << "\n" << Err();
    EXPECT_NE(Out().find(c.out), std::string::npos) << what;
    EXPECT_NE(Err().find(c.err), std::string::npos) << what << "\n" << Err();
  }
  // An option's value after "=" counts as after a blank; "/N" is still a switch.
  fs::path script = work_ / "quit.keys";
  std::ofstream(script) << "quit\n";
  EXPECT_EQ(Run({"--headless", "--data=" + data_.string(), "--script=" + script.string(), "/N"}), 0)
      << Err();
}

TEST_F(Citizen, FirstRunAnswersAreKeptForTheNextStart) {
  fs::path first = work_ / "first.keys", second = work_ / "second.keys";
  std::ofstream(first) << "type Q9NEW\nkey ENTER\n"
                       << "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
                       << "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
                       << "wait 0.3\nkey Q\nkey X\n";
  EXPECT_EQ(
      Wait(Start({"--headless", "--data", data_.string(), "--script", first.string(), "/XYZ"}), 30),
      0)
      << Err();
  EXPECT_NE(Slurp(data_ / "CFIGQEL.XYZ").find("Q9NEW"), std::string::npos);
  // Asked again, "Q" would be taken for a callsign and the program would not end.
  std::ofstream(second) << "wait 0.3\nkey Q\nkey X\n";
  EXPECT_EQ(
      Wait(Start({"--headless", "--data", data_.string(), "--script", second.string(), "/XYZ"}),
           30),
      0)
      << Err();
}

TEST_F(Citizen, StopSignalSavesRestoresAndASecondInstanceIsRefused) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  listen(listener, 1);
  std::string device = "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  fs::remove(data_ / "BAKS" / "BACKUP.BK");

  pid_t vorn = Start({"--headless", "--data", data_.string(), "--com1", device});
  pollfd wait_accept{listener, POLLIN, 0};
  ASSERT_EQ(poll(&wait_accept, 1, 30000), 1) << Err();
  int tnc = accept(listener, nullptr, nullptr);
  std::string received;
  auto read_until = [&](const std::string& what, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (received.find(what) == std::string::npos && Clock::now() < until) {
      pollfd in{tnc, POLLIN, 0};
      if (poll(&in, 1, 50) == 1) {
        char buf[4096];
        ssize_t n = read(tnc, buf, sizeof buf);
        if (n <= 0) break;
        received.append(buf, static_cast<size_t>(n));
      }
    }
    return received.find(what) != std::string::npos;
  };
  ASSERT_TRUE(read_until("conv\r", 30)) << received;

  // The directory is taken: a second program on it stops at once.
  pid_t second = Start({"--headless", "--data", data_.string()});
  EXPECT_EQ(Wait(second), 2);
  EXPECT_NE(Err().find("another vorn is already running"), std::string::npos) << Err();

  // Start-up drops what the TNC said before it was ready; talk after that.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  std::string line = "Q1SIG>APVORN:!3858.00N/07630.00W-Heard before the signal\r\n";
  ASSERT_EQ(write(tnc, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // The line is taken within a pass or two; give it time to be decoded.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(vorn, SIGTERM);
  EXPECT_EQ(Wait(vorn), 0);
  EXPECT_TRUE(read_until("ECHO ON", 5)) << "the restore sequence reached the TNC";
  close(tnc);
  close(listener);
  EXPECT_NE(Slurp(data_ / "BAKS" / "BACKUP.BK").find("Q1SIG"), std::string::npos)
      << "the backup holds the station heard";
}

TEST_F(Citizen, FirstStartWithoutADirectoryMakesTheUsersOwnFromTheTemplate) {
  // An installation: bin/vorn beside share/vorn, the template read-only.
  fs::path prefix = work_ / "prefix", home = work_ / "home", empty = work_ / "empty";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share");
  fs::create_directories(home);
  fs::create_directories(empty);
  fs::copy_file(VORN_BINARY, prefix / "bin" / "vorn");
  fs::copy(data_, prefix / "share" / "vorn", fs::copy_options::recursive);
  for (const auto& entry : fs::recursive_directory_iterator(prefix / "share" / "vorn"))
    if (entry.is_regular_file())
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
  fs::path script = work_ / "quit.keys", shot = work_ / "first.png";
  std::ofstream(script) << "wait 0.1\nquit\n";

  pid_t vorn =
      Start({"--headless", "--script", script.string(), "--screenshot", shot.string()}, empty,
            {{"HOME", home.string()}, {"XDG_DATA_HOME", ""}}, prefix / "bin" / "vorn");
  EXPECT_EQ(Wait(vorn), 0) << Err();
  fs::path own = home / ".local" / "share" / "vorn";
  EXPECT_TRUE(fs::is_directory(own / "SYSTEM")) << Err();
  EXPECT_TRUE(fs::is_regular_file(own / "CFIGQEL.VOR"));
  EXPECT_TRUE(fs::is_regular_file(shot));
  // The copy is the user's own: it takes saves.
  EXPECT_NE(fs::status(own / "CFIGQEL.VOR").permissions() & fs::perms::owner_write,
            fs::perms::none);
}

}  // namespace
