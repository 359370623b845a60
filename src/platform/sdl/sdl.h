#pragma once
// The SDL backend: a real window (integer-scaled, 4:3), keyboard, mouse and sound.

#include <filesystem>
#include <memory>
#include <string>

#include "core/platform.h"

namespace platform {

// nullptr with a reason when no window can be opened (no display).
std::unique_ptr<core::Platform> MakeSdlPlatform(std::filesystem::path program_dir,
                                                std::string& error);

}  // namespace platform
