#pragma once

namespace messaging {

struct State {
  bool NewBulletin = false;  // a bulletin arrived that the operator has not seen
};

}  // namespace messaging
