#include "decode/telemetry.h"

#include "core/program.h"

namespace decode {

// The page is not built yet: nothing is drawn.
void TelemetryPage(Program&, int) {}

}  // namespace decode
