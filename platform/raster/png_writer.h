// Writes a framebuffer to a PNG file (8-bit RGB; the client area is opaque).
#pragma once

#include <string>

#include "platform/raster/framebuffer.h"

namespace tavik {

struct PngResult {
  bool ok = false;
  std::string message;  // on failure: one line naming the file and the reason
};

PngResult WritePng(const Framebuffer& pixels, const std::string& path);

}  // namespace tavik
