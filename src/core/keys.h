#pragma once
// The key handler: at most one key per main-loop pass.

#include <string>

struct Program;

namespace core {

// Handles the pending key (p.core.Key), if any.
void HandleKey(Program& p);

}  // namespace core
