#include "messaging/incoming.h"

#include "core/program.h"
#include "core/text.h"
#include "decode/queries.h"

namespace messaging {

using core::InStr;
using core::Left;
using core::Mid;

// Messages are not stored yet; only directed queries to this station are answered.
void ParseMessage(Program& p, std::string& line, int k, const std::string& sender) {
  p.core.PacketTrace = "Msg:";
  int blank = InStr(line, " ", k + 3);
  int end = blank == 0 || blank > k + 9 ? k + 10 : blank;
  std::string addressee = core::UCase(Mid(line, k + 1, end - k - 1));
  std::string own = Left(p.core.Stations[0], 9);
  int dash = InStr(addressee, "-", 3);
  int base = dash > 0 ? dash - 1 : 6;
  bool for_us = addressee == core::RTrim(own) || Left(addressee, base) == Left(own, base);
  if (for_us && core::UCase(Mid(line, k + 11, 3)) == "?VO")
    decode::AnswerQuery(p, line, k, sender, 0);
}

}  // namespace messaging
