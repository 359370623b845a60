#pragma once

namespace decode {

struct State {};

}  // namespace decode
