#pragma once

namespace display {

struct State {};

}  // namespace display
