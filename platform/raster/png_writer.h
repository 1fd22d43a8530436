// Writes a framebuffer to a PNG file: 8-bit RGB (the client area is opaque),
// or RGBA for pixels that carry straight (not premultiplied) alpha; grey, or grey
// with alpha, when red, green and blue are equal in every pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/raster/framebuffer.h"

namespace tavik {

struct PngResult {
  bool ok = false;
  std::string message;  // on failure: one line naming the file and the reason
};

enum class PngAlpha {
  None,      // the pixels are opaque: RGB
  Straight,  // each pixel's alpha byte is its coverage, its colour not premultiplied: RGBA
};

PngResult WritePng(const Framebuffer& pixels, const std::string& path,
                   PngAlpha alpha = PngAlpha::None);

// A picture too large to hold, given row after row: `row(y)` is asked for
// each row from the top, once, and the row it returns is read before the next
// is asked for.
struct PngRows {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool grey = false;  // red, green and blue are equal in every pixel: one channel
  float dpi = 0.0f;   // recorded in the file when above 0
  std::function<const Argb*(std::int32_t y)> row;
};

// Writes the opaque picture `rows` to `path`.
PngResult WritePngRows(const PngRows& rows, const std::string& path);

}  // namespace tavik
