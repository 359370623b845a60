#pragma once
// PNG files of the screen: 4-bit palette images, 640 wide.

#include <string>

#include "core/raster.h"

namespace platform {

bool WritePng(const core::Raster& raster, int page, const std::string& host_path);
// Reads a palette or RGB PNG back as colours (tests compare pixels, not bytes).
bool ReadPngRgb(const std::string& host_path, int& width, int& height,
                std::vector<core::Rgb>& pixels);

}  // namespace platform
