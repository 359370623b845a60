#pragma once
// The transmit schedule and the one road of every packet to the TNC.

#include <string>

struct Program;

namespace radio {

void ScheduleTick(Program& p);
void SampleChannelLoad(Program& p);
// How a packet is sent: once on the current port; as a beacon (status, position, objects:
// the path warnings, and a copy on the other port when dual transmission is on); or as a
// reply (acknowledgements, query answers, messages: copied to the other port as well).
enum class SendKind { kOnce = 1, kBeacon = 2, kReply = 3 };

// The one road of every packet to the TNC (converse mode); sounds the send tone.
void SendToTnc(Program& p, SendKind kind, const std::string& text);

// Grows a beacon or retry interval by about `factor` (randomised), capped at cap_multiplier
// times the ceiling of the current path when `capped`, and sets `due` to the clock plus the
// new interval.
void BackOff(Program& p, double& interval, double factor, double cap_multiplier, bool capped,
             double& due);

// The decisions behind BackOff, apart from the clock and the random draw.
// Hops of a digipeater path: one for an empty path or a single digipeater, one more for each
// comma before the first "/".
int HopCount(const std::string& path);
// The ceiling of every interval: 600 s, or 450 s a hop beyond one hop, never above max_interval.
double IntervalCeiling(int hops, double max_interval);
// The grown interval for a random draw r in [0, 1).
double GrownInterval(double interval, double factor, double cap_multiplier, bool capped,
                     double ceiling, double r);

}  // namespace radio
