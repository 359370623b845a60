#include "platform/sdl/sdl.h"

namespace platform {

std::unique_ptr<core::Platform> MakeSdlPlatform(std::filesystem::path, std::string& error) {
  error = "the window backend is not built yet";
  return nullptr;
}

}  // namespace platform
