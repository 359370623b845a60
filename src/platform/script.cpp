/*
 * Turns the lines of a key script into a flat list of steps and stops at the first bad line.
 * ParseScript splits each line into a command word and an argument, and passes the argument of a
 * key command through KeyFromName, so named keys and typed text both end up as Key steps. Nothing
 * is played here, and no state is kept between calls.
 */
#include "platform/script.h"

#include <cstdlib>

#include "core/platform.h"
#include "core/text.h"

namespace platform {

std::optional<std::string> KeyFromName(const std::string& raw) {
  using namespace core::scan;
  std::string name = core::UCase(raw);
  // A single character stands for itself and keeps its case, so raw is returned and not the
  // upper-cased name.
  if (raw.size() == 1) return raw;
  static const struct {
    const char* name;
    int code;  // > 0 scan code of an extended key; < 0 a plain character
  } kNames[] = {
      {"ENTER", -13},
      {"ESC", -27},
      {"TAB", -9},
      {"BKSP", -8},
      {"SPACE", -32},
      {"UP", kUp},
      {"DOWN", kDown},
      {"LEFT", kLeft},
      {"RIGHT", kRight},
      {"HOME", kHome},
      {"END", kEnd},
      {"PGUP", kPgUp},
      {"PGDN", kPgDn},
      {"INS", kIns},
      {"DEL", kDel},
      {"F1", kF1},
      {"F2", kF2},
      {"F3", kF3},
      {"F4", kF4},
      {"F5", kF5},
      {"F6", kF6},
      {"F7", kF7},
      {"F8", kF8},
      {"F9", kF9},
      {"F10", kF10},
      {"CTRL-PGUP", kCtrlPgUp},
      {"CTRL-PGDN", kCtrlPgDn},
  };
  for (const auto& entry : kNames)
    if (name == entry.name)
      return entry.code < 0 ? std::string(1, static_cast<char>(-entry.code))
                            : core::ExtendedKey(entry.code);
  if (name.size() == 5 && name.compare(0, 4, "ALT-") == 0 && std::isalpha(name[4]))
    return core::ExtendedKey(core::LetterScanCode(name[4]));
  // The name is in upper case by now, so CTRL-C gives 'C' - 'A' + 1 = 3.
  if (name.size() == 6 && name.compare(0, 5, "CTRL-") == 0 && std::isalpha(name[5]))
    return std::string(1, static_cast<char>(name[5] - 'A' + 1));
  return std::nullopt;
}

bool ParseScript(const std::vector<std::string>& lines, std::vector<ScriptStep>& steps,
                 std::string& error) {
  // After a failure steps still holds what came before the bad line; error is written only on
  // failure.
  steps.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = core::Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    auto space = trimmed.find(' ');
    std::string command = core::LCase(trimmed.substr(0, space));
    // "type" keeps its text exactly, blanks included.
    std::string arg;
    if (space != std::string::npos) {
      size_t begin = line.find_first_not_of(" \t");
      // Cut from line, not trimmed, so that trailing blanks survive: begin skips the indent and 5
      // skips the command and one space, so "  type  hi" gives " hi".
      arg = command == "type" ? line.substr(begin + 5) : core::Trim(trimmed.substr(space + 1));
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(i + 1) + ": " + why;
      return false;
    };
    if (command == "key") {
      auto key = KeyFromName(arg);
      if (!key) return fail("unknown key name '" + arg + "'");
      steps.push_back({ScriptStep::Kind::Key, *key, 0});
    } else if (command == "type") {
      for (char c : arg) steps.push_back({ScriptStep::Kind::Key, std::string(1, c), 0});
    } else if (command == "wait") {
      char* end = nullptr;
      double seconds = std::strtod(arg.c_str(), &end);
      // strtod reads an empty text as 0, hence the first test; *end catches trailing text as in
      // "2s", and the negated comparison rejects NaN along with negative numbers.
      if (arg.empty() || *end != '\0' || !(seconds >= 0)) return fail("bad wait '" + arg + "'");
      steps.push_back({ScriptStep::Kind::Wait, {}, seconds});
    } else if (command == "shot") {
      if (arg.empty()) return fail("shot needs a file name");
      steps.push_back({ScriptStep::Kind::Shot, arg, 0});
    } else if (command == "quit") {
      steps.push_back({ScriptStep::Kind::Quit, {}, 0});
    } else {
      return fail("unknown command '" + command + "'");
    }
  }
  return true;
}

}  // namespace platform
