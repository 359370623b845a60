#pragma once

namespace maps {

struct State {
  // --- the view, as packet decoding reads it ----------------------------------------------
  double CosViewLat = 1;  // cosine of the view centre's latitude
};

}  // namespace maps
