#pragma once

namespace messaging {

struct State {
  bool NewBulletin = false;  // a bulletin arrived that the operator has not seen
  // 0 idle; otherwise advanced by housekeeping, which resends the last acknowledgement when
  // it passes 30.
  int LastAckCountdown = 0;
};

}  // namespace messaging
