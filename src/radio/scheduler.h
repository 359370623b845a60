#pragma once
// The transmit schedule and the one road of every packet to the TNC.
//
// Three kinds of beacon (status, position, own objects) each keep a due time; after every
// send the interval grows by a randomised factor up to a ceiling, so a new or changed report
// goes out several times in quick succession and then settles to a slow rate.

#include <string>
#include <vector>

struct Program;

namespace radio {

// Run by housekeeping: the midnight re-basing, then every beacon and message line that has
// come due (all of them, forced, while the XMT marker is set).
void ScheduleTick(Program& p);
// Each checks its own due time (or the forced marker) and returns at once when nothing is due.
void SendStatus(Program& p);
void SendPosition(Program& p);
void SendObjects(Program& p);
void SendObject(Program& p, int slot);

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

// The path warnings of a beacon: the lines of the box, or none.
std::vector<std::string> PathWarning(const std::string& path, bool hf, int dual_port);
// Whether a position packet differs from the one sent before in position, symbol or comment.
bool PositionChanged(const std::string& previous, const std::string& packet);
// The two-character count-down code of seconds_left (negative: overdue).
std::string CountdownCode(double seconds_left);

// The notice field's count-downs, the deferred packet, the missing-digipeat check and the
// mode banner; run by housekeeping after ScheduleTick.
void ShowSchedule(Program& p);
// The label of the mode banner ("" for none).
std::string ModeLabel(const Program& p);
// The control-flags row above the bottom.
void ShowControlFlags(Program& p);
std::string ControlFlagsText(Program& p);
// The channel load of the last sample, shown when it is high; starts a new sample.
void ChannelLoad(Program& p);
void SampleChannelLoad(Program& p);

// The XMT command: sends items on demand, at most once in 8 seconds.
void XmtMenu(Program& p);
// The own status text (INPUT MY Status).
void EnterStatus(Program& p);
// The seconds an XMT command must still wait after the last one; negative: it may go now.
int XmtWait(double now, double last_xmt);

}  // namespace radio
