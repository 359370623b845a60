#pragma once

namespace objects {

struct State {
  double DfBeamTime = 0;  // when the own DF bearing was entered; 0 = none
};

}  // namespace objects
