#include "radio/scheduler.h"

#include "core/program.h"
#include "core/sound.h"
#include "core/text.h"
#include "radio/tnc.h"
#include "stations/prompts.h"

namespace radio {

// Nothing is scheduled yet.
void ScheduleTick(Program&) {}
void SampleChannelLoad(Program&) {}

void SendToTnc(Program& p, const std::string& text) {
  if (!p.core.ScreenDozing) {
    stations::ShowNotice(p, "Sending to TNC ", 14);
    core::AlertSound(p, 13);
  }
  // A network station has no TNC of its own: the line reads as a packet monitored from it.
  if (p.config.NetMode == -1) WriteTnc(p, OwnCall(p) + ">AIR:");
  WriteTnc(p, core::RTrim(text));
  TncPause(p, kCommandPause);
  p.radio.LastTxTime = p.platform.Seconds();
}

}  // namespace radio
