#pragma once
// The key-script language of --script: one command a line.
//   key NAME      one key (a character, or ENTER, ESC, F1, ALT-X, CTRL-PGUP, ...)
//   type TEXT     each character of TEXT as a key
//   wait SECONDS  no key until that much time has passed
//   shot FILE     a screenshot now
//   quit          end at once
//   # ...         a comment

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptStep {
  enum class Kind { Key, Wait, Shot, Quit } kind = Kind::Key;
  std::string text;  // key string, or file name
  double seconds = 0;
};

// The key string a NAME stands for; nullopt when the name is unknown.
std::optional<std::string> KeyFromName(const std::string& name);
// Parses a script; on a bad line, false with "line N: ..." in error.
bool ParseScript(const std::vector<std::string>& lines, std::vector<ScriptStep>& steps,
                 std::string& error);

}  // namespace platform
