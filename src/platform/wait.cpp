/*
 * Sleeps in ppoll until a descriptor has input or the time limit runs out.
 */
#include "platform/wait.h"

#include <poll.h>

#include <cmath>
#include <vector>

namespace platform {

void WaitForHandles(std::span<const int> handles, double max_seconds) {
  std::vector<pollfd> fds;
  fds.reserve(handles.size());
  for (int fd : handles) fds.push_back({fd, POLLIN, 0});
  // Written as a negation so that NaN also becomes zero.
  if (!(max_seconds > 0)) max_seconds = 0;
  double whole = std::floor(max_seconds);
  // 2.25 becomes 2 s and 250000000 ns.
  timespec timeout{static_cast<time_t>(whole), static_cast<long>((max_seconds - whole) * 1e9)};
  ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
}

}  // namespace platform
