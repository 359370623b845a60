#include "messaging/outgoing.h"

#include "core/program.h"

namespace messaging {

void HastenOutgoing(Program& p, double due) {
  auto& c = p.config;
  for (int k = 1; k <= c.OutCount && k < static_cast<int>(c.NextMsgTime.size()); ++k)
    if (c.NextMsgTime[static_cast<size_t>(k)] > due)
      c.NextMsgTime[static_cast<size_t>(k)] = due + k;
}

// Nothing is sent yet.
void SendMessages(Program&, const std::string&) {}

}  // namespace messaging
