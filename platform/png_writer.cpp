#include "platform/png_writer.h"

#include <png.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace tavik {

// libpng's simplified writer reports errors through the image record instead of
// longjmp, which keeps this free of setjmp around C++ objects.
PngResult WritePng(const Framebuffer& pixels, const std::string& path) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return {false, path + ": cannot write an image with no pixels (" +
                       std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) +
                       ")"};
  }
  const auto width = static_cast<std::size_t>(pixels.width());
  const auto height = static_cast<std::size_t>(pixels.height());
  if (width > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()) / 3) {
    return {false, path + ": cannot write PNG: image too wide"};
  }
  std::vector<std::uint8_t> rgb(width * height * 3);
  std::uint8_t* out = rgb.data();
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    const Argb* row = pixels.row(y);
    for (std::size_t x = 0; x < width; ++x) {
      *out++ = static_cast<std::uint8_t>(row[x] >> 16);
      *out++ = static_cast<std::uint8_t>(row[x] >> 8);
      *out++ = static_cast<std::uint8_t>(row[x]);
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const auto rowStride = static_cast<png_int_32>(width * 3);
  const int written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), rowStride, nullptr);
  PngResult result;
  result.ok = written != 0;
  if (!result.ok) result.message = path + ": cannot write PNG: " + image.message;
  png_image_free(&image);
  return result;
}

}  // namespace tavik
