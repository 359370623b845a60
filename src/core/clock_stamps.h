#pragma once
// The two clock stamps every record and page shows: ZuluStamp and LocalStamp, refreshed from
// the platform's clock.

struct Program;

namespace core {

void ClockStamps(Program& p);

// The system's offset of local time from UTC now, in whole hours (-5 in New York in winter).
int SystemUtcOffsetHours(Program& p);

// Days in a month of the Gregorian calendar (31 for a month out of range).
int DaysInMonth(int month, int year);

}  // namespace core
