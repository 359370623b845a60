#include "core/program.h"
#include "decode/packet.h"

namespace decode {

// Decoding is not built yet: received lines are only counted and kept by the receive loop.
void DecodePacket(Program&, std::string) {}

}  // namespace decode
