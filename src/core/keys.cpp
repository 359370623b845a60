#include "core/keys.h"

#include "core/main_loop.h"
#include "core/program.h"
#include "core/text.h"

namespace core {

void HandleKey(Program& p) {
  std::string key = p.core.Key;
  if (key.empty()) return;
  if (UCase(key) == "Q") Quit(p);
  KeyHandlerTail(p);
}

}  // namespace core
