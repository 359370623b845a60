// vorn: a station program for VORN packet position reporting.
//
//   vorn [/N] [/EXT] [--data DIR] [--headless] [--script FILE] [--screenshot FILE]
//        [--com1 DEV] [--com2 DEV] [--com3 DEV] [--com4 DEV] [--help] [--version]

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/program.h"
#include "platform/headless/headless.h"
#include "platform/instance.h"
#include "platform/program_dir.h"
#include "platform/sdl/sdl.h"

namespace {

namespace fs = std::filesystem;

// Printed alone on stderr after a bad argument, and in front of kHelp on stdout for --help. The
// option list is written out in both texts, so a new option has to be added to each.
constexpr const char* kUsage =
    "usage: vorn [/N] [/EXT] [--data DIR] [--headless] [--script FILE]\n"
    "            [--screenshot FILE] [--com1 DEV] [--com2 DEV] [--com3 DEV] [--com4 DEV]\n"
    "            [--help] [--version]\n";

constexpr const char* kHelp =
    "\n"
    "  /N               start without loading the backup\n"
    "  /EXT             use the configuration CFIGQEL.EXT instead of CFIGQEL.VOR\n"
    "  --data DIR       the program directory (default: the current folder when it is one,\n"
    "                   else $XDG_DATA_HOME/vorn, made from the installed template)\n"
    "  --headless       no window and no sound; the screen is kept in memory\n"
    "  --script FILE    play a key script before reading the keyboard\n"
    "  --screenshot FILE  write the screen as PNG when the program ends\n"
    "  --comN DEV       the device behind COMn, instead of SYSTEM\\DEVICES.SYS\n"
    "  --help, --version\n"
    "Options take their value as the next argument or after '=' (--data=DIR).\n"
    "See vorn(1) for key scripts, devices and files.\n";

// An unset data path means the program directory is searched for, and an empty script or
// screenshot name means none was asked for. Devices keep the order of the arguments, repeats
// included.
struct Options {
  std::optional<fs::path> data;
  bool headless = false;
  std::string script;
  std::string screenshot;
  std::vector<std::pair<std::string, std::string>> devices;
  std::string command_line;  // the DOS-style switches, for the configuration
  bool help = false;
  bool version = false;
};

// "/" and one to three letters: "/N", "/EXT". A path such as "/home/me" is not one.
bool IsDosSwitch(const std::string& arg) {
  // The length limit and the letters-only test are all that separate a switch from a path. Option
  // values never get here, because the option before them has already consumed them, so "--data
  // /tmp" is read as a directory.
  if (arg.size() < 2 || arg.size() > 4 || arg[0] != '/') return false;
  for (size_t i = 1; i < arg.size(); ++i)
    if (!std::isalpha(static_cast<unsigned char>(arg[i]))) return false;
  return true;
}

// Stops at the first bad argument with error set; options then holds whatever was read before it.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Kept optional so that "--script=", an empty value, differs from "--script", which takes the
    // next argument. The split is at the first "=", so "--data=a=b" gives "a=b".
    std::optional<std::string> inline_value;
    if (arg.rfind("--", 0) == 0) {
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        inline_value = arg.substr(eq + 1);
        arg.resize(eq);
      }
    }
    // Advances the loop's own i when it takes the next argument, so that argument is not parsed
    // again. It is taken whatever it looks like: "--script --headless" names a script called
    // "--headless".
    auto value = [&](std::string& out) {
      if (inline_value) {
        out = *inline_value;
        return true;
      }
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // Options without a value go through this check, so "--headless=1" is an error and not
    // silently accepted.
    auto flag = [&] {
      if (!inline_value) return true;
      error = arg + " takes no value";
      return false;
    };
    if (arg == "--headless") {
      if (!flag()) return false;
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      if (!flag()) return false;
      options.help = true;
    } else if (arg == "--version") {
      if (!flag()) return false;
      options.version = true;
    } else if (arg == "--data") {
      std::string dir;
      if (!value(dir)) return false;
      options.data = dir;
    } else if (arg == "--script") {
      if (!value(options.script)) return false;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return false;
    } else if (arg.size() == 6 && arg.compare(0, 5, "--com") == 0 && arg[5] >= '1' &&
               arg[5] <= '4') {
      std::string device;
      if (!value(device)) return false;
      options.devices.emplace_back("COM" + std::string(1, arg[5]), device);
    } else if (IsDosSwitch(arg)) {
      // Switches are joined by single spaces in the order given: "/N" and "/EXT" become "/N /EXT".
      options.command_line += (options.command_line.empty() ? "" : " ") + arg;
    } else {
      error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unknown argument ") + arg;
      return false;
    }
  }
  return true;
}

// The program directory to run in, or nothing (and a message on stderr) when there is none.
std::optional<fs::path> ProgramDir(const Options& options) {
  auto missing = [](const fs::path& dir, const char* hint) {
    std::fprintf(stderr,
                 "vorn: %s is not a vorn program directory (it needs the folders SYSTEM, MAPS "
                 "and MAPLISTS).\n%s",
                 fs::weakly_canonical(fs::absolute(dir)).string().c_str(), hint);
  };
  // A directory named with --data is used or refused; there is no fallback to another one, so a
  // mistyped path cannot start the program on different data.
  if (options.data) {
    if (platform::IsProgramDir(*options.data)) return options.data;
    missing(*options.data, "Use --data DIR to name one, for example the shipped data/ folder.\n");
    return std::nullopt;
  }
  // Without --data the current folder comes first, then the user's own directory. Only when
  // neither qualifies is the template copied, so an existing program directory is never
  // overwritten here.
  if (platform::IsProgramDir(".")) return fs::path(".");
  fs::path own = platform::UserProgramDir();
  if (!own.empty() && platform::IsProgramDir(own)) return own;
  fs::path from = platform::TemplateDir();
  // Copying needs both a target and a source; if either path is empty, the message names the
  // current folder.
  if (own.empty() || from.empty()) {
    missing(".", "Use --data DIR to name one, for example the shipped data/ folder.\n");
    return std::nullopt;
  }
  std::string error;
  if (!platform::CopyTemplate(from, own, error)) {
    std::fprintf(stderr, "vorn: %s\n", error.c_str());
    return std::nullopt;
  }
  std::fprintf(stderr, "vorn: made the program directory %s\n", own.string().c_str());
  return own;
}

}  // namespace

// Returns 2 when arguments, directory, lock, refusals or script are not usable, and 1 when no
// window opens or a screenshot fails after a clean run; otherwise the result of app::Run.
int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "vorn: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Help and version are answered before the directory search, so they work without a program
  // directory and do not create one.
  if (options.help) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (options.version) {
    std::printf("vorn %s\n", VORN_VERSION);
    return 0;
  }
  std::optional<fs::path> dir = ProgramDir(options);
  if (!dir) return 2;
  // Declared before platform and program, so the lock object is destroyed after both of them.
  platform::InstanceLock lock;
  if (!lock.Acquire(*dir, error)) {
    std::fprintf(stderr, "vorn: %s\n", error.c_str());
    return 2;
  }
  platform::InstallStopSignals(options.headless);
  std::unique_ptr<core::Platform> platform;
  if (options.headless) {
    platform =
        std::make_unique<platform::HeadlessPlatform>(*dir, std::make_unique<platform::RealClock>());
    // Display refusals, to show the start-up fallbacks without such a display.
    if (const char* refuse = std::getenv("VORN_HEADLESS_REFUSE")) {
      // A value that cannot be parsed ends the start instead of being ignored.
      core::Platform::Refusals refusals;
      std::string error;
      if (!platform::ParseRefusals(refuse, refusals, error)) {
        std::fprintf(stderr, "vorn: VORN_HEADLESS_REFUSE: %s\n", error.c_str());
        return 2;
      }
      platform->SetRefusals(refusals);
    }
  } else {
    platform = platform::MakeSdlPlatform(*dir, error);
    if (!platform) {
      std::fprintf(stderr,
                   "vorn: cannot open a window (%s).\n"
                   "Run it with --headless to work without a display.\n",
                   error.c_str());
      return 1;
    }
  }
  // Switches, devices and the script are handed to the platform before Program is built on it and
  // the main loop runs.
  platform->SetCommandLine(options.command_line);
  for (const auto& [com, device] : options.devices) platform->SetDevice(com, device);
  if (!options.script.empty()) {
    if (!platform->LoadScript(options.script, error)) {
      std::fprintf(stderr, "vorn: %s\n", error.c_str());
      return 2;
    }
  }
  // Built on the platform and declared after it, so it is destroyed first and the platform
  // outlives it.
  auto program = std::make_unique<Program>(*platform);
  int code = app::Run(*program);
  // Taken after the main loop has returned, while the platform still exists. A failed write turns
  // exit code 0 into 1 but leaves an error code from the run as it is.
  if (!options.screenshot.empty() && !platform->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "vorn: cannot write %s\n", options.screenshot.c_str());
    if (code == 0) code = 1;
  }
  return code;
}
