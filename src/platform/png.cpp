/*
 * Writes one raster page as a palette PNG and reads PNGs back as RGB pixels. The picture is built
 * under a temporary name, forced to disk and only then renamed, so the target name holds either
 * the old file or the whole new one.
 */
#include "platform/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool WritePng(const core::Raster& raster, int page, const std::string& host_path) {
  // A temporary name of this call's own, as every file is written.
  std::string temp = host_path + ".XXXXXX.tmp~";
  // The 5 is the length of ".tmp~", the suffix after the X's that mkostemps fills in.
  int fd = ::mkostemps(temp.data(), 5, O_CLOEXEC);
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  std::unique_ptr<FILE, FileCloser> file(::fdopen(fd, "wb"));
  if (!file) {
    ::close(fd);
    std::remove(temp.c_str());
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const int width = raster.Width(), height = raster.Height();
  std::vector<png_byte> row(static_cast<size_t>(width));
  // A libpng error in the calls below jumps back here. `row` and `file` are built earlier, so this
  // return still frees them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::remove(temp.c_str());
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    auto rgb = raster.ColourOf(i);
    palette[i] = {rgb.r, rgb.g, rgb.b};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  // Rows are handed over with one byte a pixel; libpng packs two into each byte, so 640 pixels
  // become 320 bytes.
  png_set_packing(png);
  const uint8_t* data = raster.PageData(page);
  for (int y = 0; y < height; ++y) {
    // The mask keeps the index within the 16 palette entries.
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = data[y * width + x] & 15;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = std::fflush(file.get()) == 0 && ::fsync(::fileno(file.get())) == 0;
  // fclose stands first so that it runs even after a failed flush; release() keeps the unique_ptr
  // from closing again.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), host_path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  // "shots/a.png" gives "shots/". With no slash, npos + 1 wraps to 0 and the empty result becomes
  // ".". Syncing the directory makes the rename itself last.
  std::string dir = host_path.substr(0, host_path.find_last_of('/') + 1);
  int dir_fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

bool ReadPngRgb(const std::string& host_path, int& width, int& height,
                std::vector<core::Rgb>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, host_path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format set above: three bytes a pixel, so pixel 2 starts at byte 6.
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width * height));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]};
  return true;
}

}  // namespace platform
