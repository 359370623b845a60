// The real program from outside: the headless (or windowed) binary against a TNC on a
// loopback TCP port, with a key script whose screenshots tell when each key was taken.
//
//   bench_soak soak [LINES]   stream LINES varied monitor lines (1,000,000) as fast as the
//                             program takes them: lines per second, CPU, RSS at start, middle
//                             and end, and how late the scripted keys acted
//   bench_soak nul|slow|silent|noanswer [SECONDS]
//                             a TNC that streams NUL bytes, sends 20 bytes a second, never
//                             sends, or never answers the connect: how late the keys acted
//   bench_soak start          start to first frame, shipped demonstration and with a backup
//   bench_soak idle [SECONDS] CPU of the shipped demonstration standing idle (30 s)
//   add --window to run the program in a window (DISPLAY must be set, e.g. under xvfb-run)

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/host.h"
#include "support/test_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kKeyEvery_s = 0.5;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
// Wall-clock seconds, comparable with file times.
double WallNow() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

bool window = false;

using vorntest::Listener;

// A fresh program directory from the shipped one.
fs::path MakeProgramDir() {
  std::string pattern = (fs::temp_directory_path() / "vorn-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::exit(1);
  fs::path dir = pattern;
  fs::copy(vorntest::SourceDir() / "data", dir / "data", fs::copy_options::recursive);
  fs::create_directories(dir / "shots");
  return dir;
}

// A key script: every half second a screenshot (when the key is taken), a key, and another
// screenshot (when it has been handled), for the given time.
void WriteKeyScript(const fs::path& path, const fs::path& shots, double seconds) {
  std::ofstream out(path);
  int n = static_cast<int>(seconds / kKeyEvery_s);
  for (int i = 0; i < n; ++i) {
    char name[32];
    out << "wait " << kKeyEvery_s << "\n";
    std::snprintf(name, sizeof name, "k%05d-a.png", i);
    out << "shot " << (shots / name).string() << "\n";
    out << "key " << (i % 2 ? "h" : "p") << "\n";
    std::snprintf(name, sizeof name, "k%05d-b.png", i);
    out << "shot " << (shots / name).string() << "\n";
  }
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::vector<std::string> ProgramArgs(const fs::path& dir, const std::string& com1,
                                     const fs::path& script) {
  std::vector<std::string> args = {VORN_BINARY, "--data", (dir / "data").string()};
  if (!window) args.push_back("--headless");
  if (!com1.empty()) args.insert(args.end(), {"--com1", com1});
  if (!script.empty()) args.insert(args.end(), {"--script", script.string()});
  return args;
}

void Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

struct Usage {
  double cpu_s = 0;
  long rss_kb = 0;
};

Usage UsageOf(pid_t pid) {
  Usage u;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::stoul(field);
      if (i == 15) {
        stime = std::stoul(field);
        break;
      }
    }
    u.cpu_s = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) u.rss_kb = std::stol(line.substr(6));
  return u;
}

// How late each scripted key was taken: from the screenshot after the key before (the wait
// counts from the pass after it) to the one taken with the key, less the wait; and how long
// the keys took to handle.
void ReportKeys(const fs::path& shots) {
  std::vector<std::pair<std::string, double>> shot;
  for (const auto& entry : fs::directory_iterator(shots)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) == 0)
      shot.emplace_back(entry.path().filename().string(),
                        static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9);
  }
  std::sort(shot.begin(), shot.end());
  std::vector<double> late, handling;
  for (size_t i = 0; i + 1 < shot.size(); i += 2) {
    handling.push_back(shot[i + 1].second - shot[i].second);
    if (i >= 2) late.push_back(std::max(0.0, shot[i].second - shot[i - 1].second - kKeyEvery_s));
  }
  if (late.empty()) {
    std::printf("keys: too few taken (%zu screenshots)\n", shot.size());
    return;
  }
  std::sort(late.begin(), late.end());
  std::sort(handling.begin(), handling.end());
  std::printf(
      "keys: %zu taken, late by median %.1f ms, 99th %.1f ms, at most %.1f ms; "
      "handled in median %.1f ms, at most %.1f ms\n",
      handling.size(), 1000 * late[late.size() / 2], 1000 * late[late.size() * 99 / 100],
      1000 * late.back(), 1000 * handling[handling.size() / 2], 1000 * handling.back());
}

// Varied monitor lines from far more senders than the table holds.
std::string Lines(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + random() % 10);
    return s;
  };
  std::string out;
  out.reserve(count * 60);
  for (size_t i = 0; i < count; ++i) {
    unsigned n = random() % 5000;
    std::string call = "Q" + std::to_string(n % 10) + "S" +
                       std::string(1, static_cast<char>('A' + n / 10 % 26)) +
                       std::to_string(n / 260);
    std::string head = call + ">APVORN,WIDE2-1:";
    switch (random() % 6) {
      case 0:
      case 1:
        out += head + "!3" + digits(3) + "." + digits(2) + "N/07" + digits(3) + "." + digits(2) +
               "W>Mobile " + digits(3);
        break;
      case 2: out += head + ">Status text " + digits(4); break;
      case 3: out += head + "=/5L!!<*e7>7P[Compressed"; break;
      case 4: out += call + ">S3PU5Z,WIDE1-1:`r(:nPb>/`0A1FMic-E"; break;
      default: out += head + ":Q1ABC    :Message " + digits(2) + "{" + digits(2); break;
    }
    out += "\r";
  }
  return out;
}

// Sends everything, draining what the program writes meanwhile; false if the peer went away.
bool SendAll(int fd, const std::string& bytes, size_t& sent) {
  char sink[4096];
  while (sent < bytes.size()) {
    pollfd pfd{fd, POLLIN | POLLOUT, 100};
    if (::poll(&pfd, 1, 100) < 0) return false;
    if (pfd.revents & POLLIN) (void)::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
    if (pfd.revents & (POLLHUP | POLLERR)) return false;
    if (pfd.revents & POLLOUT) {
      size_t chunk = std::min<size_t>(bytes.size() - sent, 65536);
      ssize_t n = ::send(fd, bytes.data() + sent, chunk, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent += static_cast<size_t>(n);
    }
  }
  return true;
}

// Waits until the program has stopped working (its CPU time no longer grows).
double WaitQuiet(pid_t pid) {
  Usage last = UsageOf(pid);
  double quiet_since = Now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Usage u = UsageOf(pid);
    if (u.cpu_s - last.cpu_s > 0.011) quiet_since = Now();
    last = u;
    if (Now() - quiet_since > 0.3) return quiet_since;
  }
}

int Soak(size_t count) {
  fs::path dir = MakeProgramDir();
  Listener tnc;
  std::printf("making %zu lines...\n", count);
  // Two halves from different seeds, so RSS is read once the table is full.
  std::string bytes = Lines(count, 1);
  double seconds_guess = static_cast<double>(count) / 20000 + 30;
  WriteKeyScript(dir / "keys.scr", dir / "shots", seconds_guess);
  pid_t pid =
      Spawn(ProgramArgs(dir, "tcp:127.0.0.1:" + std::to_string(tnc.Port()), dir / "keys.scr"));
  int peer = tnc.Accept(10);
  if (peer < 0) {
    std::printf("the program never connected\n");
    Stop(pid);
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));  // its TNC set-up
  Usage start = UsageOf(pid);
  double t0 = Now();
  size_t sent = 0;
  std::vector<std::pair<size_t, Usage>> marks;
  const size_t step = bytes.size() / 10;
  for (size_t next = step; sent < bytes.size(); next += step) {
    std::string_view part(bytes.data(), std::min(next, bytes.size()));
    if (!SendAll(peer, std::string(part), sent)) break;
    marks.emplace_back(sent, UsageOf(pid));
  }
  double end = WaitQuiet(pid);
  Usage finish = UsageOf(pid);
  double elapsed = end - t0;
  std::printf("lines: %zu in %.2f s: %.0f lines/s\n", count, elapsed,
              static_cast<double>(count) / elapsed);
  std::printf("cpu: %.2f s (%.0f %% of a core while streaming)\n", finish.cpu_s - start.cpu_s,
              100 * (finish.cpu_s - start.cpu_s) / elapsed);
  std::printf("rss: start %ld kB, after 10 %% %ld kB, middle %ld kB, end %ld kB\n", start.rss_kb,
              marks.front().second.rss_kb, marks[marks.size() / 2].second.rss_kb, finish.rss_kb);
  // Keys go on for a little after the stream.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Stop(pid);
  ::close(peer);
  ReportKeys(dir / "shots");
  fs::remove_all(dir);
  return 0;
}

int Misbehave(const std::string& mode, double seconds) {
  fs::path dir = MakeProgramDir();
  Listener tnc(mode == "noanswer" ? 0 : 1);
  std::vector<int> fillers;
  if (mode == "noanswer") {
    // A full accept queue: further connects are never answered.
    for (int i = 0; i < 4; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(tnc.Port()));
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      fillers.push_back(fd);
    }
  }
  WriteKeyScript(dir / "keys.scr", dir / "shots", seconds + 5);
  pid_t pid =
      Spawn(ProgramArgs(dir, "tcp:127.0.0.1:" + std::to_string(tnc.Port()), dir / "keys.scr"));
  int peer = mode == "noanswer" ? -1 : tnc.Accept(10);
  Usage start = UsageOf(pid);
  double t0 = Now();
  std::string lines = Lines(2000, 7);
  size_t at = 0;
  std::string nuls(65536, '\0');
  char sink[4096];
  while (Now() - t0 < seconds) {
    if (peer >= 0) (void)::recv(peer, sink, sizeof sink, MSG_DONTWAIT);
    if (mode == "nul" && peer >= 0) {
      size_t sent = 0;
      SendAll(peer, nuls, sent);
    } else if (mode == "slow" && peer >= 0) {
      (void)::send(peer, lines.data() + at, 1, MSG_NOSIGNAL);
      at = (at + 1) % lines.size();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  Usage finish = UsageOf(pid);
  std::printf("%s: %.0f s, cpu %.1f %% of a core\n", mode.c_str(), Now() - t0,
              100 * (finish.cpu_s - start.cpu_s) / (Now() - t0));
  Stop(pid);
  if (peer >= 0) ::close(peer);
  for (int fd : fillers) ::close(fd);
  ReportKeys(dir / "shots");
  fs::remove_all(dir);
  return 0;
}

// Start to the first frame: the first pass of the loop takes the script's first step, a
// screenshot of what start-up drew.
double FirstFrame(const fs::path& dir) {
  fs::path shot = dir / "first.png";
  fs::remove(shot);
  std::ofstream(dir / "first.scr") << "shot " << shot.string() << "\nquit\n";
  double t0 = WallNow();
  pid_t pid = Spawn(ProgramArgs(dir, "", dir / "first.scr"));
  int status = 0;
  ::waitpid(pid, &status, 0);
  struct stat st {};
  if (::stat(shot.c_str(), &st) != 0) return -1;
  return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9 - t0;
}

int Start() {
  fs::path dir = MakeProgramDir();
  std::vector<double> shipped, backup;
  for (int i = 0; i < 5; ++i) shipped.push_back(FirstFrame(dir));
  // A backup, as "X" at the quit prompt leaves it.
  std::ofstream(dir / "save.scr") << "key Q\nkey X\n";
  pid_t pid = Spawn(ProgramArgs(dir, "", dir / "save.scr"));
  int status = 0;
  ::waitpid(pid, &status, 0);
  bool have_backup = fs::exists(dir / "data" / "BAKS" / "BACKUP.BK");
  for (int i = 0; i < 5; ++i) backup.push_back(FirstFrame(dir));
  std::sort(shipped.begin(), shipped.end());
  std::sort(backup.begin(), backup.end());
  std::printf(
      "first frame (%s): shipped demonstration median %.0f ms (%.0f-%.0f), "
      "with a backup%s median %.0f ms (%.0f-%.0f)\n",
      window ? "window" : "headless", 1000 * shipped[2], 1000 * shipped[0], 1000 * shipped[4],
      have_backup ? "" : " (none written!)", 1000 * backup[2], 1000 * backup[0], 1000 * backup[4]);
  fs::remove_all(dir);
  return 0;
}

int Idle(double seconds) {
  fs::path dir = MakeProgramDir();
  pid_t pid = Spawn(ProgramArgs(dir, "", {}));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  Usage start = UsageOf(pid);
  double t0 = Now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  Usage finish = UsageOf(pid);
  double wall = Now() - t0;
  std::printf("idle (%s, shipped demonstration): %.0f s, cpu %.2f %% of a core, rss %ld kB\n",
              window ? "window" : "headless", wall, 100 * (finish.cpu_s - start.cpu_s) / wall,
              finish.rss_kb);
  Stop(pid);
  fs::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto flag = std::find(args.begin(), args.end(), "--window");
  if (flag != args.end()) {
    window = true;
    args.erase(flag);
  }
  if (args.empty()) {
    std::fprintf(stderr,
                 "usage: bench_soak soak|nul|slow|silent|noanswer|start|idle [N] "
                 "[--window]\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  const std::string& mode = args[0];
  double n = args.size() > 1 ? std::atof(args[1].c_str()) : 0;
  if (mode == "soak") return Soak(n > 0 ? static_cast<size_t>(n) : 1000000);
  if (mode == "nul" || mode == "slow" || mode == "silent" || mode == "noanswer")
    return Misbehave(mode, n > 0 ? n : 15);
  if (mode == "start") return Start();
  if (mode == "idle") return Idle(n > 0 ? n : 30);
  std::fprintf(stderr, "bench_soak: unknown mode %s\n", mode.c_str());
  return 2;
}
