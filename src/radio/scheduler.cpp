#include "radio/scheduler.h"

#include <algorithm>

#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/text.h"
#include "radio/tnc.h"

namespace radio {

// Nothing is scheduled yet.
void ScheduleTick(Program&) {}
void SampleChannelLoad(Program&) {}

int HopCount(const std::string& path) {
  int b = core::InStr(path, "/");
  if (b == 0) b = static_cast<int>(path.size());
  int hops = 0;
  for (int at = 1; at != 0 && at <= b + 1; at = core::InStr(path, ",", at + 1)) ++hops;
  return hops;
}

double IntervalCeiling(int hops, double max_interval) {
  double ceiling = hops > 1 ? 450.0 * hops : 600.0;
  return std::min(ceiling, max_interval);
}

double GrownInterval(double interval, double factor, double cap_multiplier, bool capped,
                     double ceiling, double r) {
  double grown = 2 + interval * (factor - 0.25 + r / 2);
  if (capped && grown > cap_multiplier * ceiling) grown = cap_multiplier * ceiling;
  return grown;
}

void BackOff(Program& p, double& interval, double factor, double cap_multiplier, bool capped,
             double& due) {
  // A network station speaks for a whole net: its packets count as three hops.
  int hops = p.config.NetMode == -1 ? 3 : HopCount(p.config.DigiPath);
  double ceiling = IntervalCeiling(hops, p.config.MaxInterval);
  interval = GrownInterval(interval, factor, cap_multiplier, capped, ceiling, p.platform.Random());
  due = p.platform.Seconds() + interval;
}

void SendToTnc(Program& p, SendKind, const std::string& text) {
  if (!p.core.ScreenDozing) {
    core::ShowNotice(p, "Sending to TNC ", 14);
    core::AlertSound(p, 13);
  }
  // A network station has no TNC of its own: the line reads as a packet monitored from it.
  if (p.config.NetMode == -1) WriteTnc(p, OwnCall(p) + ">AIR:");
  WriteTnc(p, core::RTrim(text));
  TncPause(p, kCommandPause);
  p.radio.LastTxTime = p.platform.Seconds();
}

}  // namespace radio
