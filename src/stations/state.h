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

  // --- list pages, as packet decoding reads them ------------------------------------------
  int StationsTop = 0;  // first row of the positions pages
  int HeardTop = 0;     // first row of the status page
  int ViewMode = 0;     // switch: the VIEW page shows packets in their short data form
};

}  // namespace stations
