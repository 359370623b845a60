#pragma once
// The telemetry page, built from the telemetry lines of the status log.

struct Program;

namespace decode {

// full 1 draws the page afresh, 0 rewrites its rows in place.
void TelemetryPage(Program& p, int full);

}  // namespace decode
