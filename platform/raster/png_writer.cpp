// The PNG goes out through libpng one row at a time: each framebuffer row is
// converted to RGB into one reused line as it is written, so no second copy of
// the picture is made. The Sub filter and deflate's fastest level keep the
// writing a small part of a render; the files stay ordinary PNGs.
#include "platform/raster/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tavik {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng's first error message, kept for the caller.
struct PngErrors {
  char message[256] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp text) {
  auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
  if (errors != nullptr && errors->message[0] == '\0') {
    std::snprintf(errors->message, sizeof errors->message, "%s", text);
  }
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ToBytes(const Argb* row, std::size_t width, bool alpha, std::uint8_t* out) {
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    out[0] = static_cast<std::uint8_t>(p >> 16);
    out[1] = static_cast<std::uint8_t>(p >> 8);
    out[2] = static_cast<std::uint8_t>(p);
    if (alpha) out[3] = static_cast<std::uint8_t>(p >> 24);
    out += alpha ? 4 : 3;
  }
}

// Writes the whole PNG to the open file; false on any libpng error. Holds no
// object with a destructor between setjmp and the end, since an error returns
// here by longjmp. `line` has room for one row.
bool WriteImage(const Framebuffer& pixels, bool alpha, std::FILE* file, std::uint8_t* line,
                PngErrors* errors) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()),
               static_cast<png_uint_32>(pixels.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  const auto width = static_cast<std::size_t>(pixels.width());
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    ToBytes(pixels.row(y), width, alpha, line);
    png_write_row(png, line);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PngResult WritePng(const Framebuffer& pixels, const std::string& path, PngAlpha alpha) {
  if (pixels.width() <= 0 || pixels.height() <= 0) {
    return {false, path + ": cannot write an image with no pixels (" +
                       std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) +
                       ")"};
  }
  const auto width = static_cast<std::size_t>(pixels.width());
  const bool withAlpha = alpha == PngAlpha::Straight;
  const std::size_t bytesPerPixel = withAlpha ? 4 : 3;
  if (width > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()) / bytesPerPixel) {
    return {false, path + ": cannot write PNG: image too wide"};
  }
  std::vector<std::uint8_t> line(width * bytesPerPixel);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return {false, path + ": cannot write PNG: " + std::strerror(errno)};
  PngErrors errors;
  errno = 0;
  const bool written = WriteImage(pixels, withAlpha, file.get(), line.data(), &errors) &&
                       std::fflush(file.get()) == 0 && std::ferror(file.get()) == 0;
  const int writeErrno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (written && closed) return {true, {}};
  std::remove(path.c_str());  // a half-written file is not a picture
  std::string why = errors.message[0] != '\0' ? errors.message
                    : writeErrno != 0         ? std::strerror(writeErrno)
                                              : "write error";
  return {false, path + ": cannot write PNG: " + why};
}

}  // namespace tavik
