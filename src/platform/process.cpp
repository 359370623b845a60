/*
 * Starts other programs with posix_spawn and waits for them to end: a command fed through a pipe,
 * or a shell on the terminal. Signal handling is changed only for the span of a scope object,
 * which puts the old handler back on every way out. Children are started with descriptors from 3
 * up closed.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform {

namespace {

// The pointers lead into `words`, which must stay alive and unchanged until the spawn; the null
// entry ends the list.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

int WaitFor(pid_t pid) {
  int status = 0;
  // A signal caught while waiting ends waitpid with EINTR, and the child is still to be collected,
  // so it waits again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return status;
}

// Sets a signal's handler for the lifetime of the object.
class SignalScope {
 public:
  SignalScope(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, &saved_);
  }
  ~SignalScope() { sigaction(signal_, &saved_, nullptr); }
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

}  // namespace

std::vector<std::string> SplitCommand(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no promised content, hence the clear. Runs of blanks give no empty
      // words.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool RunWithInput(const std::vector<std::string>& words_in, std::string_view input) {
  if (words_in.empty()) return false;
  std::vector<std::string> words = words_in;
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's write end out of the child, which would otherwise never see the
  // end of its input. The copy made on standard input does not carry the flag.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The child sees none of our files (serial ports, the window's sockets).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  auto argv = Argv(words);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With our read end closed, a write after the command has gone fails with EPIPE instead of
  // blocking on a full pipe.
  close(pipe_fds[0]);
  if (failed != 0) {
    close(pipe_fds[1]);
    return false;
  }
  bool written = true;
  {
    // A command that stops reading early must not end this program.
    SignalScope no_pipe_signal(SIGPIPE, SIG_IGN);
    const char* data = input.data();
    size_t left = input.size();
    while (left > 0) {
      ssize_t n = write(pipe_fds[1], data, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A command may stop reading and still succeed; its exit status says.
        written = n < 0 && errno == EPIPE;
        break;
      }
      data += n, left -= static_cast<size_t>(n);
    }
    // Closing marks the end of input and must come before the wait: a command that reads to the
    // end would not exit, and both sides would hang.
    close(pipe_fds[1]);
  }
  int status = WaitFor(pid);
  // A negative status means the wait failed; a command killed by a signal counts as failed too.
  return written && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunInteractiveShell() {
  if (!isatty(STDIN_FILENO)) return false;
  const char* shell = std::getenv("SHELL");
  std::vector<std::string> words{shell && *shell ? shell : "/bin/sh"};
  termios saved_modes{};
  bool have_modes = tcgetattr(STDIN_FILENO, &saved_modes) == 0;
  pid_t pid = 0;
  {
    // Ctrl-C and Ctrl-\ typed in the shell are the shell's, not ours.
    SignalScope no_interrupt(SIGINT, SIG_IGN);
    SignalScope no_quit(SIGQUIT, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored signals stay ignored across exec, so the shell gets the defaults back explicitly,
    // with no signal blocked.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    auto argv = Argv(words);
    int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) return false;
    // The shell's exit status is not looked at; true means that it was started.
    WaitFor(pid);
  }
  // A shell with job control may leave the terminal to another process group, and in
  // another mode; take both back.
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    // Setting the foreground group from the background raises SIGTTOU, which by default would stop
    // this program.
    SignalScope no_stop(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpgrp());
  }
  // This comes after the terminal is ours again, since a background tcsetattr would raise the same
  // signal.
  if (have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  return true;
}

}  // namespace platform
