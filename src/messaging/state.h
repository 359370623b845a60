#pragma once

namespace messaging {

struct State {
  bool NewBulletin = false;  // a bulletin arrived that the operator has not seen

  // --- message rows at the foot of the list pages (read by the decoder's row refresh) ------
  int InCount = 0;   // received message lines
  int OutCount = 0;  // own outgoing message lines
};

}  // namespace messaging
