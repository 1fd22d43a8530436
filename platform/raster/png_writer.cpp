// The PNG goes out through libpng one row at a time: each framebuffer row is
// converted to bytes into one reused line as it is written, so no second copy of
// the picture is made. A picture whose every pixel is grey (a fax or a scan
// drawn on white) is written with one colour channel instead of three: the same
// pixels, a third of the bytes to filter and deflate. The Sub filter with
// deflate's run-length strategy (no match search beyond the byte before) keeps
// the writing a small part of a render, and on photos gives smaller files than
// deflate's fastest level; the files stay ordinary PNGs.
#include "platform/raster/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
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

// The channels of the written pixels.
struct Channels {
  bool grey = false;   // one colour channel (red, green and blue are equal everywhere)
  bool alpha = false;  // an alpha channel after the colour

  std::size_t count() const { return (grey ? 1u : 3u) + (alpha ? 1u : 0u); }
};

bool AllGrey(const Framebuffer& pixels) {
  const auto width = static_cast<std::size_t>(pixels.width());
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    const Argb* row = pixels.row(y);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      // Red, green and blue equal: the low 24 bits are the blue byte three times.
      if ((p & 0xFFFFFFu) != (p & 0xFFu) * 0x010101u) return false;
    }
  }
  return true;
}

void ToBytes(const Argb* row, std::size_t width, Channels channels, std::uint8_t* out) {
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t p = row[x];
    if (channels.grey) {
      *out++ = static_cast<std::uint8_t>(p);
    } else {
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
      out += 3;
    }
    if (channels.alpha) *out++ = static_cast<std::uint8_t>(p >> 24);
  }
}

int ColourType(Channels channels) {
  if (channels.grey) return channels.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
  return channels.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
}

// Writes the whole PNG to the open file; false on any libpng error. Holds no
// object with a destructor between setjmp and the end, since an error returns
// here by longjmp. `line` has room for one row.
bool WriteImage(const PngRows& pixels, Channels channels, std::FILE* file, std::uint8_t* line,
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
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8, ColourType(channels), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (pixels.dpi > 0.0f) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(pixels.dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  const auto width = static_cast<std::size_t>(pixels.width);
  for (std::int32_t y = 0; y < pixels.height; ++y) {
    ToBytes(pixels.row(y), width, channels, line);
    png_write_row(png, line);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes `pixels` with `channels` to `path`; a file that could not be
// written whole is removed.
PngResult WriteRows(const PngRows& pixels, Channels channels, const std::string& path) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    return {false, path + ": cannot write an image with no pixels (" +
                       std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ")"};
  }
  const auto width = static_cast<std::size_t>(pixels.width);
  const std::size_t bytesPerPixel = channels.count();
  if (width > static_cast<std::size_t>(std::numeric_limits<png_int_32>::max()) / bytesPerPixel) {
    return {false, path + ": cannot write PNG: image too wide"};
  }
  std::vector<std::uint8_t> line(width * bytesPerPixel);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return {false, path + ": cannot write PNG: " + std::strerror(errno)};
  PngErrors errors;
  errno = 0;
  const bool written = WriteImage(pixels, channels, file.get(), line.data(), &errors) &&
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

}  // namespace

PngResult WritePng(const Framebuffer& pixels, const std::string& path, PngAlpha alpha) {
  PngRows rows{pixels.width(), pixels.height(), AllGrey(pixels), 0.0f,
               [&pixels](std::int32_t y) { return pixels.row(y); }};
  return WriteRows(rows, {rows.grey, alpha == PngAlpha::Straight}, path);
}

PngResult WritePngRows(const PngRows& rows, const std::string& path) {
  return WriteRows(rows, {rows.grey, false}, path);
}

}  // namespace tavik
