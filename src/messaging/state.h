#pragma once
// The messaging state beside the message tables (InMessages and OutLines live with the
// configuration, whose backup lines carry them).

#include <string>

namespace messaging {

struct State {
  bool NewBulletin = false;  // a bulletin arrived that the operator has not seen
  // The last acknowledgement formed: ":" + sender (9) + ":ack" + number. A duplicate sets the
  // countdown to 1; housekeeping adds 5 each step and resends the text when it passes 30.
  std::string LastAckText;
  int LastAckCountdown = 0;
  double NextMessageTime = 0;  // the soonest due outgoing line (the "M" count-down)
  bool MsgsPending = false;    // some outgoing line awaits its acknowledgement
  int MsgNumber = 0;           // the next message number, 0..99
};

}  // namespace messaging
