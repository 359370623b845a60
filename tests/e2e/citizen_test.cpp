// The real binary as a Linux program: its command line, stop signals, one instance a program
// directory, a first start with no program directory at hand, and today's devices (a KISS
// modem, an internet feed) on the far end of a TCP port.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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

#include "platform/serial/kiss.h"
#include "support/host.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using vorntest::Slurp;

class Citizen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorn-citizen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    data_ = work_ / "data";
    vorntest::CopyShippedData(data_);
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

  // A TCP port on the loopback for the program to reach: its "HOST:PORT", and the program's
  // connection (or -1).
  std::string Listen() { return listener_.Address(); }
  int Accept() { return listener_.Accept(30); }
  // Reads from `fd` into `received` until `done` says so or the time is up.
  template <typename Done>
  static bool ReadUntil(int fd, std::string& received, Done done, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < until) {
      pollfd in{fd, POLLIN, 0};
      if (poll(&in, 1, 50) == 1) {
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        received.append(buf, static_cast<size_t>(n));
      }
    }
    return done();
  }
  static void Send(int fd, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  vorntest::Listener listener_;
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
  std::string device = "tcp:" + Listen();
  fs::remove(data_ / "BAKS" / "BACKUP.BK");

  pid_t vorn = Start({"--headless", "--data", data_.string(), "--com1", device});
  int tnc = Accept();
  ASSERT_GE(tnc, 0) << Err();
  std::string received;
  auto read_until = [&](const std::string& what, double seconds) {
    return ReadUntil(
        tnc, received, [&] { return received.find(what) != std::string::npos; }, seconds);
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

TEST_F(Citizen, AKissModemCarriesTheBeaconsAndTheStationsHeard) {
  std::string address = Listen();
  fs::remove(data_ / "BAKS" / "BACKUP.BK");
  pid_t vorn = Start({"--headless", "--data", data_.string(), "--com1", "kiss:tcp:" + address});
  int modem = Accept();
  ASSERT_GE(modem, 0) << Err();
  // Only frames reach the modem: the status beacon, due 8 s after the port opened.
  platform::kiss::Decoder decoder;
  std::vector<platform::kiss::Packet> heard;
  std::string bytes;
  auto status_sent = [&] {
    for (auto& frame : decoder.Feed(bytes))
      if (auto packet = platform::kiss::ParseUi(frame.payload)) heard.push_back(*packet);
    bytes.clear();
    for (const auto& packet : heard)
      if (!packet.info.empty() && packet.info[0] == '>') return true;
    return false;
  };
  ASSERT_TRUE(ReadUntil(modem, bytes, status_sent, 40)) << Err();
  EXPECT_EQ(decoder.Skipped(), 0);
  const auto& status = heard.back();
  EXPECT_EQ(platform::kiss::AddressText(status.source), "N0CALL");
  EXPECT_EQ(status.dest.call, "VORR30");
  ASSERT_EQ(status.digis.size(), 1u);
  EXPECT_EQ(status.digis[0].call, "WIDE");
  EXPECT_EQ(status.info, ">010000zVORN demonstration station near Annapolis");

  // A station the modem hears, in a frame digipeated once.
  auto frame = platform::kiss::UiFrame("Q1KSS-7", "APVORN", {"Q1DIG", "WIDE2-1"},
                                       "!3859.00N/07631.00W>heard through KISS");
  ASSERT_TRUE(frame);
  (*frame)[20] = static_cast<char>((*frame)[20] | 0x80);  // Q1DIG has repeated it
  Send(modem, platform::kiss::Frame(0, *frame));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(vorn, SIGTERM);
  EXPECT_EQ(Wait(vorn), 0);
  close(modem);
  std::string backup = Slurp(data_ / "BAKS" / "BACKUP.BK");
  EXPECT_NE(backup.find("Q1KSS-7"), std::string::npos) << "a station of the positions page";
}

TEST_F(Citizen, AReceiveOnlyFeedLogsInAndTakesTenThousandLines) {
  std::string address = Listen();
  fs::remove(data_ / "BAKS" / "BACKUP.BK");
  pid_t vorn = Start({"--headless", "--data", data_.string(), "--com1",
                      "feed:" + address + " filter=r/38.9/-76.5/100"});
  int server = Accept();
  ASSERT_GE(server, 0) << Err();
  std::string received;
  ASSERT_TRUE(ReadUntil(
      server, received, [&] { return received.find("\r\n") != std::string::npos; }, 30))
      << Err();
  EXPECT_EQ(received, "user N0CALL pass -1 vers vorn 0.3.0 filter r/38.9/-76.5/100\r\n");
  received.clear();
  std::string lines = "# test server 1.0\r\n";
  for (int i = 0; i < 10000; ++i) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "Q%dF%03d>APVORN,TCPIP*,qAC,T2TEST:!38%02d.00N/076%02d.00W-feed\r\n", i % 10,
                  i % 1000 / 10 + 100 * (i % 10 == 0), i % 60, i % 59);
    lines += line;
    if (i % 1000 == 999) lines += "# keepalive\r\n";
  }
  lines += "Q9END>APVORN,TCPIP*:!3855.00N/07628.00W-the last line\r\n";
  Send(server, lines);
  // Everything has left the socket once the program read it; a pass or two decodes the rest.
  auto until = Clock::now() + std::chrono::seconds(60);
  for (int queued = 1; queued > 0 && Clock::now() < until;) {
    ioctl(server, SIOCOUTQ, &queued);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(vorn, SIGTERM);
  EXPECT_EQ(Wait(vorn), 0);
  // Whatever it heard, it never sent anything: the own beacons are refused on a receive-only feed.
  ReadUntil(
      server, received, [] { return false; }, 0.2);
  EXPECT_EQ(received, "");
  close(server);
  EXPECT_NE(Slurp(data_ / "BAKS" / "BACKUP.BK").find("Q9END"), std::string::npos)
      << "the last of the lines was decoded";
}

TEST_F(Citizen, TheOwnPositionFollowsAGpsDaemon) {
  fs::path log = vorntest::CorporaDir() / "nmea" / "gpsd-nd-1005.log";
  if (!fs::exists(log)) GTEST_SKIP() << "the shared corpora are not here";
  std::string address = Listen();
  // A new configuration: the simulator as TNC on COM1, a GPS on COM2 (the daemon), Enter for
  // the rest.
  fs::path script = work_ / "gps.keys";
  std::ofstream(script) << "type N0CALL\nkey ENTER\ntype 1\nkey ENTER\n"
                        << "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
                        << "type 2\nkey ENTER\ntype G\nkey ENTER\nkey ENTER\nkey ENTER\n";
  pid_t vorn = Start({"--headless", "--data", data_.string(), "--script", script.string(), "--com2",
                      "gpsd:" + address, "/GPS"});
  int daemon = Accept();
  ASSERT_GE(daemon, 0) << Err();
  std::string asked;
  ASSERT_TRUE(ReadUntil(
      daemon, asked, [&] { return asked.find(";\n") != std::string::npos; }, 30));
  EXPECT_EQ(asked, "?WATCH={\"enable\":true,\"nmea\":true};\n");
  // The daemon's own reports, then the receiver's sentences as it relays them.
  Send(daemon, "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n" + Slurp(log));
  // The position beacon carries the receiver's position (Aberdeen) to the simulated TNC.
  auto until = Clock::now() + std::chrono::seconds(60);
  std::string sent;
  while (sent.find("5709.80N") == std::string::npos && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sent = Slurp(data_ / "TNCSIM.LOG");
  }
  kill(vorn, SIGTERM);
  EXPECT_EQ(Wait(vorn), 0) << Err();
  close(daemon);
  EXPECT_NE(sent.find("N0CALL>"), std::string::npos) << sent;
  EXPECT_NE(sent.find("5709.80N"), std::string::npos) << sent;
  EXPECT_NE(sent.find("00207.28W"), std::string::npos) << sent;
}

}  // namespace
