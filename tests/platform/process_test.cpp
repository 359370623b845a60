// The printer (spool file or command) and the shell.

#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;

std::string HostText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<platform::HeadlessPlatform> WithDevices(const fs::path& dir,
                                                        const std::string& devices) {
  fs::create_directories(dir / "SYSTEM");
  std::ofstream(dir / "SYSTEM" / "DEVICES.SYS") << devices;
  return std::make_unique<platform::HeadlessPlatform>(dir,
                                                      std::make_unique<platform::ManualClock>());
}

TEST(Printer, SpoolsToLpt1PrnWithoutACommand) {
  vorntest::TestProgram t(false);
  auto& platform = t.platform();
  EXPECT_TRUE(platform.Print("N0CALL  38-58.80N"));
  EXPECT_TRUE(platform.Print("two\nlines\r\n"));
  EXPECT_EQ(HostText(t.dir() / "LPT1.PRN"), "N0CALL  38-58.80N\r\ntwo\r\nlines\r\n");
  // Control characters a packet may carry never reach the printer.
  fs::remove(t.dir() / "LPT1.PRN");
  EXPECT_TRUE(
      platform.Print("a\x1b(s3B\x07"
                     "b\x9b"
                     "2Jc\x7f\x85\x0c\td\x82\xa0"));
  EXPECT_EQ(HostText(t.dir() / "LPT1.PRN"), "a (s3B b 2Jc    d \xa0\r\n");
}

TEST(Printer, TheNamedCommandGetsTheTextOnItsInput) {
  vorntest::TestProgram t(false);
  auto out = t.dir() / "printed.txt";
  auto platform = WithDevices(t.dir(), "LPT1: tee " + out.string() + "\r\n");
  // Text is never a command line: shell syntax in it is only text.
  EXPECT_TRUE(platform->Print("a $(touch " + (t.dir() / "pwned").string() + ")\nb"));
  EXPECT_EQ(HostText(out), "a $(touch " + (t.dir() / "pwned").string() + ")\nb\n");
  EXPECT_FALSE(fs::exists(t.dir() / "pwned"));
  EXPECT_FALSE(fs::exists(t.dir() / "LPT1.PRN"));
}

TEST(Printer, AFailingOrMissingCommandIsAFailure) {
  vorntest::TestProgram t(false);
  EXPECT_FALSE(WithDevices(t.dir(), "LPT1: false\n")->Print("x"));
  EXPECT_FALSE(WithDevices(t.dir(), "LPT1: no-such-print-command-here\n")->Print("x"));
  // A command that reads nothing and ends: the rest of a long text goes nowhere, quietly.
  EXPECT_TRUE(WithDevices(t.dir(), "LPT1: true\n")->Print(std::string(1 << 20, 'x')));
  EXPECT_EQ(platform::SplitCommand("  lpr  -P office\t-r "),
            (std::vector<std::string>{"lpr", "-P", "office", "-r"}));
}

// Runs RunShell in a child process whose standard input is the given descriptor, with
// SHELL set to a script that leaves a mark; returns the child's exit code (1 = ran).
int ShellInChild(int stdin_fd, const fs::path& dir) {
  auto script = dir / "shell.sh";
  std::ofstream(script) << "#!/bin/sh\necho ran > " << (dir / "mark").string() << "\n";
  fs::permissions(script, fs::perms::owner_all);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(stdin_fd, STDIN_FILENO);
    setenv("SHELL", script.c_str(), 1);
    platform::HeadlessPlatform platform(dir, std::make_unique<platform::ManualClock>());
    _exit(platform.RunShell() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Shell, RunsTheUsersShellOnlyInATerminal) {
  vorntest::TestProgram t(false);
  int null_fd = open("/dev/null", O_RDONLY);
  EXPECT_EQ(ShellInChild(null_fd, t.dir()), 0);
  close(null_fd);
  EXPECT_FALSE(fs::exists(t.dir() / "mark"));
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(ShellInChild(slave, t.dir()), 1);
  close(slave);
  close(master);
  EXPECT_EQ(HostText(t.dir() / "mark"), "ran\n");
}

}  // namespace
