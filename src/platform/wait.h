#pragma once
// Waiting on device descriptors, shared by the backends' idle waits.

#include <span>

namespace platform {

// Sleeps until one of the descriptors is readable (or hung up), at most max_seconds.
void WaitForHandles(std::span<const int> handles, double max_seconds);

}  // namespace platform
