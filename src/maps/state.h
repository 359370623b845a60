#pragma once

namespace maps {

struct State {};

}  // namespace maps
