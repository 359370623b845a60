// vorn: a station program for VORN packet position reporting.
//
//   vorn [/N] [/EXT] [--data DIR] [--headless] [--script FILE] [--screenshot FILE]
//        [--com1 DEV] [--com2 DEV] [--com3 DEV] [--com4 DEV]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/program.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl.h"

namespace {

struct Options {
  std::filesystem::path data = ".";
  bool headless = false;
  std::string script;
  std::string screenshot;
  std::vector<std::pair<std::string, std::string>> devices;
  std::string command_line;  // the DOS-style switches, for the configuration
};

void Usage() {
  std::fprintf(stderr,
               "usage: vorn [/N] [/EXT] [--data DIR] [--headless] [--script FILE]\n"
               "            [--screenshot FILE] [--com1 DEV] [--com2 DEV] [--com3 DEV] "
               "[--com4 DEV]\n");
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (arg == "--headless") {
      options.headless = true;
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
    } else if (!arg.empty() && arg[0] == '/') {
      options.command_line += (options.command_line.empty() ? "" : " ") + arg;
    } else if (arg == "--help" || arg == "-h") {
      return false;
    } else {
      std::fprintf(stderr, "vorn: unknown option %s\n", arg.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  std::unique_ptr<core::Platform> platform;
  if (options.headless) {
    platform = std::make_unique<platform::HeadlessPlatform>(
        options.data, std::make_unique<platform::RealClock>());
    // Display refusals, to show the start-up fallbacks without such a display.
    if (const char* refuse = std::getenv("VORN_HEADLESS_REFUSE")) {
      core::Platform::Refusals refusals;
      std::string error;
      if (!platform::ParseRefusals(refuse, refusals, error)) {
        std::fprintf(stderr, "vorn: VORN_HEADLESS_REFUSE: %s\n", error.c_str());
        return 2;
      }
      platform->SetRefusals(refusals);
    }
  } else {
    std::string error;
    platform = platform::MakeSdlPlatform(options.data, error);
    if (!platform) {
      std::fprintf(stderr,
                   "vorn: cannot open a window (%s).\n"
                   "Run it with --headless to work without a display.\n",
                   error.c_str());
      return 1;
    }
  }
  platform->SetCommandLine(options.command_line);
  for (const auto& [com, device] : options.devices) platform->SetDevice(com, device);
  if (!options.script.empty()) {
    std::string error;
    if (!platform->LoadScript(options.script, error)) {
      std::fprintf(stderr, "vorn: %s\n", error.c_str());
      return 2;
    }
  }
  auto program = std::make_unique<Program>(*platform);
  int code = app::Run(*program);
  if (!options.screenshot.empty() && !platform->Screenshot(options.screenshot)) {
    std::fprintf(stderr, "vorn: cannot write %s\n", options.screenshot.c_str());
    if (code == 0) code = 1;
  }
  return code;
}
