#include "radio/scheduler.h"

#include "core/program.h"

namespace radio {

// Nothing is scheduled yet.
void ScheduleTick(Program&) {}
void SampleChannelLoad(Program&) {}
void SendToTnc(Program&, const std::string&) {}

}  // namespace radio
