#include "radio/scheduler.h"

#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/text.h"
#include "radio/tnc.h"

namespace radio {

// Nothing is scheduled yet.
void ScheduleTick(Program&) {}
void SampleChannelLoad(Program&) {}
void BackOff(Program&, double&, double, double, bool, double&) {}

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
