/*
 * Reads a PNG with libpng's simplified API into four bytes a pixel, recording whether the file
 * itself had alpha.
 */
#include "tests/tools/png_file.h"

namespace tavik::testing {

Png ReadPng(const std::string& path) {
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  // Alpha must be read before the next line replaces the format with RGBA.
  png.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  // A failed decode returns an empty Png with width 0.
  if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) return {};
  png.width = image.width;
  png.height = image.height;
  return png;
}

}  // namespace tavik::testing
