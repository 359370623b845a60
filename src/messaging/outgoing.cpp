#include "messaging/outgoing.h"

#include "core/program.h"

namespace messaging {

// There are no outgoing message lines yet.
void HastenOutgoing(Program&, double) {}

}  // namespace messaging
