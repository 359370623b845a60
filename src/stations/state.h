#pragma once

#include <array>
#include <string>

namespace stations {

constexpr int kTrafficCapacity = 40;

struct State {
  // Traffic between other stations: a ring, TrafficIndex the newest entry (0 = empty).
  std::array<std::string, kTrafficCapacity + 1> TrafficLines{};
  int TrafficIndex = 0;
  int TrafficSize = kTrafficCapacity;
  // The last key read by WaitKey ("" for ENTER).
  std::string LastKey;
};

}  // namespace stations
