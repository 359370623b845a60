#pragma once
// The two clock stamps every record and page shows: ZuluStamp and LocalStamp, refreshed from
// the platform's clock.

struct Program;

namespace core {

void ClockStamps(Program& p);

}  // namespace core
