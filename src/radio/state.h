#pragma once

namespace radio {

struct State {
  int GpsOnPort2 = 0;  // switch: a GPS is attached to the second port
};

}  // namespace radio
