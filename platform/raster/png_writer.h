// Writes a framebuffer to a PNG file: 8-bit RGB (the client area is opaque),
// or RGBA for pixels that carry straight (not premultiplied) alpha; grey, or grey
// with alpha, when red, green and blue are equal in every pixel.
#pragma once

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

}  // namespace tavik
